#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "net/ReplyReader.h"
#include "net/WireDates.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <vector>

// The input's first bytes describe the tables and members to read, the rest is the reply. When
// the reply is whole, valid UTF-8 JSON, what the walk read is compared with the same reply read
// into a RapidJSON document: every cell and member must hold the value's text form.
namespace fuzz {

namespace {

constexpr std::array<QByteArrayView, 24> names = { "data", "DataF", "DataV", "dataPro", "dataCab",
    "dataRes", "DtPro", "DtVoucher", "Pesan", "pesan", "totalV", "totalF", "Data", "KodeID", "Nama",
    "Area", "Tanggal", "TglLahir", "Userid", "Promid", "Jml", "Ke", "", "a" };

enum Convert
{
    None,
    Rewrite, // the cell gets a text of its own, as an edit or a normalised date does
    CheckDate, // a value that is not a date stops the reading, as transfer dates do
    Fail, // every value stops the reading
};

void rewrite(RowSet &rows, int row, int column, QByteArrayView raw)
{
    rows.setCell(row, column, QStringLiteral("<%1>").arg(QString::fromUtf8(raw)));
}

void checkDate(RowSet &, int, int, QByteArrayView raw)
{
    wireToDateTime(QString::fromUtf8(raw));
}

void failAlways(RowSet &, int, int, QByteArrayView)
{
    throw ReplyError(QStringLiteral("stop"));
}

// Reads the layout description off the front of the input.
class Header
{
public:
    Header(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    QByteArrayView name() { return names[next() % names.size()]; }
    std::size_t used() const { return m_at; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

struct Layouts
{
    std::vector<TableLayout> tables;
    std::vector<Convert> converts;
    std::vector<QByteArrayView> members;
};

Layouts readLayouts(Header &header)
{
    Layouts layouts;
    const std::uint8_t counts = header.next();
    const int tables = counts & 3;
    const int members = (counts >> 2) & 3;
    for (int t = 0; t < tables; ++t) {
        const std::uint8_t flags = header.next();
        TableLayout layout;
        layout.key = header.name();
        layout.shape = flags & 1 ? TableLayout::Shape::Object : TableLayout::Shape::Array;
        layout.required = flags & 2;
        const auto convert = Convert((flags >> 2) & 3);
        static constexpr decltype(TableLayout::convert) converters[] = { nullptr, rewrite,
            checkDate, failAlways };
        layout.convert = converters[convert];
        const int columns = (flags >> 4) & 7;
        for (int c = 0; c < columns; ++c)
            layout.columns.push_back(header.name());
        const std::uint8_t nullMask = header.next();
        for (int c = 0; c < columns; ++c) {
            if (nullMask & (1 << c))
                layout.nullIsMissing.push_back(c);
        }
        layouts.tables.push_back(std::move(layout));
        layouts.converts.push_back(convert);
    }
    for (int m = 0; m < members; ++m)
        layouts.members.push_back(header.name());
    return layouts;
}

using Value = rapidjson::Value;
using Document = rapidjson::Document;
constexpr unsigned ParseFlags =
    rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag;

QByteArrayView viewOf(const Value &v)
{
    return { v.GetString(), qsizetype(v.GetStringLength()) };
}

// Equal JSON, texts compared as the program decodes them: an escaped lone surrogate, which the
// parser writes as bytes that are not UTF-8, shows as a replacement character either way.
bool sameJson(const Value &a, const Value &b)
{
    if (a.GetType() != b.GetType())
        return false;
    if (a.IsString())
        return QString::fromUtf8(viewOf(a)) == QString::fromUtf8(viewOf(b));
    if (a.IsArray()) {
        if (a.Size() != b.Size())
            return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i) {
            if (!sameJson(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (a.IsObject()) {
        if (a.MemberCount() != b.MemberCount())
            return false;
        for (auto m = a.MemberBegin(), n = b.MemberBegin(); m != a.MemberEnd(); ++m, ++n) {
            if (!sameJson(m->name, n->name) || !sameJson(m->value, n->value))
                return false;
        }
        return true;
    }
    return true; // null, true, false
}

// The value as the reader's text form would show it, with nested values compared after parsing.
void expectTextForm(const QString &text, const Value &value)
{
    if (value.IsString()) {
        expect(text == QString::fromUtf8(viewOf(value)), "a string or number reads as written");
    } else if (value.IsNull()) {
        expect(text == QLatin1String("null"), "null reads as null");
    } else if (value.IsBool()) {
        expect(text == QLatin1String(value.GetBool() ? "true" : "false"),
            "a literal reads as written");
    } else {
        const QByteArray json = text.toUtf8();
        Document again;
        again.Parse<ParseFlags>(json.constData(), std::size_t(json.size()));
        expect(!again.HasParseError(), "a nested value reads as JSON");
        expect(sameJson(again, value), "a nested value reads as the same JSON");
    }
}

const Value *firstMember(const Value &object, QByteArrayView key)
{
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        if (viewOf(m->name) == key)
            return &m->value;
    }
    return nullptr;
}

// A record's cells: the last member of each column's name wins.
void expectRecord(const RowSet &rows, int row, const TableLayout &layout, const Value &record)
{
    for (int c = 0; c < int(layout.columns.size()); ++c) {
        // A column named twice is filled by whichever name the walk tried first; skip it.
        if (std::count(layout.columns.begin(), layout.columns.end(), layout.columns[c]) > 1)
            continue;
        const Value *last = nullptr;
        for (auto m = record.MemberBegin(); m != record.MemberEnd(); ++m) {
            if (viewOf(m->name) == layout.columns[c])
                last = &m->value;
        }
        const bool nullMissing =
            std::find(layout.nullIsMissing.begin(), layout.nullIsMissing.end(), c)
            != layout.nullIsMissing.end();
        if (!last || (nullMissing && last->IsNull())) {
            // A null after a value clears nothing: the earlier value stays.
            if (!last)
                expect(!rows.hasValue(row, c), "a missing member leaves its cell empty");
            continue;
        }
        expect(rows.hasValue(row, c), "a member fills its cell");
        expectTextForm(rows.cell(row, c), *last);
    }
}

void compareWithDocument(const QByteArray &json, const Reply &reply, const Layouts &layouts)
{
    Document document;
    document.Parse<ParseFlags>(json.constData(), std::size_t(json.size()));
    expect(!document.HasParseError() && document.IsObject(), "a reply read whole is a JSON object");
    for (std::size_t t = 0; t < layouts.tables.size(); ++t) {
        const TableLayout &layout = layouts.tables[t];
        const Value *table = firstMember(document, layout.key);
        // A key named by two tables goes to the first of them.
        const bool shadowed = std::any_of(layouts.tables.begin(), layouts.tables.begin() + t,
            [&](const TableLayout &earlier) { return earlier.key == layout.key; });
        if (shadowed)
            continue;
        expect(reply.hasTable(t) == (table != nullptr), "a table is seen when its member is there");
        // A table without columns keeps no rows to count; the program has none.
        if (!table || layouts.converts[t] != None || layout.columns.empty())
            continue;
        // Every member of the key is read in turn; its records add up.
        std::vector<const Value *> records;
        for (auto m = document.MemberBegin(); m != document.MemberEnd(); ++m) {
            if (viewOf(m->name) != layout.key)
                continue;
            if (m->value.IsObject())
                records.push_back(&m->value);
            else
                for (const Value &element : m->value.GetArray())
                    records.push_back(&element);
        }
        const RowSet &rows = reply.table(t);
        expect(rows.rowCount() == int(records.size()), "every record is one row");
        for (int r = 0; r < rows.rowCount(); ++r)
            expectRecord(rows, r, layout, *records[std::size_t(r)]);
    }
    for (QByteArrayView key : layouts.members) {
        const bool isTable = std::any_of(layouts.tables.begin(), layouts.tables.end(),
            [&](const TableLayout &layout) { return layout.key == key; });
        if (isTable)
            continue;
        const Value *value = firstMember(document, key);
        expect(reply.member(key).has_value() == (value != nullptr), "a wanted member is kept");
        if (value)
            expectTextForm(*reply.member(key), *value);
    }
}

} // namespace

int replyLayouts(const std::uint8_t *data, std::size_t size)
{
    Header header(data, size);
    const Layouts layouts = readLayouts(header);
    const QByteArray json = bytesOf(data + header.used(), size - header.used());
    const Reply reply = readReply(json, layouts.tables, layouts.members);
    for (std::size_t t = 0; t < layouts.tables.size(); ++t)
        touchRows(reply.table(t));
    if (!reply.error() && detectEncoding(json) == ReplyEncoding::Utf8)
        compareWithDocument(json, reply, layouts);
    return 0;
}

} // namespace fuzz
