/*
 * Reads a JSON reply in one SAX pass into a Reply: top-level members asked for by name become
 * texts, and members named by a TableLayout become rows of a RowSet, one per object of an array,
 * or a single row for an object. readReply scans the bytes for their encoding and a count of
 * opening braces to reserve rows, then runs rapidjson in place with ReplyWalker as handler, a
 * state machine for top level, table array, row and nested value. Short cells lying in the buffer
 * are kept as offsets into it, and each RowSet then takes it over. The first failure becomes the
 * Reply's error, raised by throwIfFailed.
 */
#include "net/ReplyReader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <limits>

// Linear search in insertion order. Since keepMember never adds a key twice, a key repeated in the
// reply yields its first value.
std::optional<QString> Reply::member(QByteArrayView key) const
{
    for (const auto &[name, text] : m_members) {
        if (name == key)
            return text;
    }
    return std::nullopt;
}

QString Reply::requireMember(QByteArrayView key) const
{
    if (auto text = member(key))
        return *text;
    throw missingMember(key);
}

ReplyError missingMember(QByteArrayView key)
{
    return ReplyError(
        QStringLiteral("Balasan server tidak memuat member \"%1\"").arg(QString::fromUtf8(key)));
}

void Reply::throwIfFailed() const
{
    if (m_error)
        throw *m_error;
}

// One SAX pass over the reply, parsed in place: each known member's value is recorded as a slice
// of the buffer, nothing is allocated per cell.
class ReplyWalker : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ReplyWalker>
{
public:
    ReplyWalker(Reply &reply, std::span<const TableLayout> tables,
        std::span<const QByteArrayView> members, QByteArrayView buffer, ReplyEncoding encoding)
        : m_reply(reply)
        , m_layouts(tables)
        , m_wanted(members)
        , m_buffer(buffer.data())
        , m_bufferEnd(buffer.data() + buffer.size())
        , m_encoding(encoding)
    {
    }

    // Literals are not in the buffer as text of their own; their (rare) cells hold own texts.
    bool Null() { return scalar({ "null", 4 }, rapidjson::kNullType); }
    bool Bool(bool b)
    {
        return b ? scalar({ "true", 4 }, rapidjson::kTrueType)
                 : scalar({ "false", 5 }, rapidjson::kFalseType);
    }
    // With kParseNumbersAsStringsFlag, numbers arrive here as their source text, so a cell keeps
    // "12.50" exactly rather than a converted double.
    bool RawNumber(const char *str, rapidjson::SizeType length, bool)
    {
        return scalar({ str, length }, rapidjson::kNumberType);
    }
    bool String(const char *str, rapidjson::SizeType length, bool)
    {
        return scalar({ str, length }, rapidjson::kStringType);
    }
    // At Top the key is remembered for the value that follows it; in a row it picks the column; in
    // an uncaptured nested value it is dropped.
    bool Key(const char *str, rapidjson::SizeType length, bool)
    {
        const QByteArrayView key(str, length);
        switch (m_state) {
        case State::Top:
            m_topKey = key;
            m_topTable = tableFor(key);
            m_topWanted = isWanted(key);
            return true;
        case State::InRow:
            m_column = columnFor(key);
            return true;
        case State::Nested:
            return !m_capture || m_writer.Key(str, length);
        default:
            return true;
        }
    }
    bool StartObject() { return start(rapidjson::kObjectType); }
    bool StartArray() { return start(rapidjson::kArrayType); }
    // Closing the root at Top moves to Done, where every later event is ignored. A row closes back
    // to its array, or to Top for an object table.
    bool EndObject(rapidjson::SizeType)
    {
        switch (m_state) {
        case State::Top:
            m_state = State::Done;
            return true;
        case State::InRow:
            m_state = m_rowInArray ? State::InArray : State::Top;
            return true;
        case State::Nested:
            return endNested([this] { return m_writer.EndObject(); });
        default:
            return true;
        }
    }
    bool EndArray(rapidjson::SizeType)
    {
        if (m_state == State::InArray) {
            m_state = State::Top;
            return true;
        }
        return m_state != State::Nested || endNested([this] { return m_writer.EndArray(); });
    }

private:
    enum class State
    {
        BeforeRoot,
        Top,
        InArray,
        InRow,
        Nested,
        Done
    };

    // Strings are unescaped in place and so lie inside the buffer. Text that lies elsewhere cannot
    // be stored as an offset.
    bool inBuffer(QByteArrayView v) const { return v.data() >= m_buffer && v.data() < m_bufferEnd; }

    int tableFor(QByteArrayView key) const
    {
        for (std::size_t i = 0; i < m_layouts.size(); ++i) {
            if (m_layouts[i].key == key)
                return int(i);
        }
        return -1;
    }

    bool isWanted(QByteArrayView key) const
    {
        return std::find(m_wanted.begin(), m_wanted.end(), key) != m_wanted.end();
    }

    int columnFor(QByteArrayView key)
    {
        // Members usually arrive in column order: try the one after the last match first.
        const auto &columns = m_layouts[m_table].columns;
        const int n = int(columns.size());
        for (int i = 0; i < n; ++i) {
            // Example with columns a, b, c after a match on b: m_nextColumn is 2, so a following c
            // matches at the first try, and the search wraps to a after that. An unknown key costs
            // n comparisons and leaves m_nextColumn as it was.
            const int c = (m_nextColumn + i) % n;
            if (columns[c] == key) {
                m_nextColumn = c + 1 == n ? 0 : c + 1;
                return c;
            }
        }
        return -1;
    }

    // A null in a listed column leaves the cell untouched, as if the member were absent. In other
    // columns the text null is stored.
    bool nullIsMissing(int column) const
    {
        const std::vector<int> &columns = m_layouts[m_table].nullIsMissing;
        return std::find(columns.begin(), columns.end(), column) != columns.end();
    }

    // Returning false makes rapidjson stop with a termination error, and readReply then keeps this
    // message instead of the parser's.
    bool fail(const QString &message)
    {
        m_reply.m_error = ReplyError(message);
        return false;
    }

    QString topName() const { return decodeText(m_topKey, m_encoding); }

    bool scalar(QByteArrayView value, rapidjson::Type type)
    {
        switch (m_state) {
        // A root that is a bare scalar, such as "OK", is refused here, before any member is read.
        case State::BeforeRoot:
            return fail(QStringLiteral("Balasan server bukan objek JSON"));
        case State::Top:
            // A table member given as a scalar, for example null or 5 where an array is expected,
            // is a shape error.
            if (m_topTable >= 0)
                return fail(shapeMessage());
            if (m_topWanted)
                keepMember(decodeText(value, m_encoding));
            return true;
        case State::InArray:
            return fail(elementMessage());
        case State::InRow:
            if (m_column < 0 || (type == rapidjson::kNullType && nullIsMissing(m_column)))
                return true;
            // A short value inside the buffer costs only an offset and a length. A longer one, or
            // one outside the buffer, is decoded into a cell of its own.
            if (inBuffer(value) && value.size() < RowSet::MaxSlice)
                m_reply.m_tables[m_table].setSlice(m_row, m_column,
                    std::uint32_t(value.data() - m_buffer), std::uint32_t(value.size()));
            else
                m_reply.m_tables[m_table].setCell(m_row, m_column, decodeText(value, m_encoding));
            return converted(value);
        case State::Nested:
            if (!m_capture)
                return true;
            // Strings were unescaped in place, so the writer must escape them again. Numbers and
            // literals are still their source text and go out raw.
            if (type == rapidjson::kStringType)
                return m_writer.String(value.data(), rapidjson::SizeType(value.size()));
            return m_writer.RawValue(value.data(), std::size_t(value.size()), type);
        case State::Done:
            return true;
        }
        return true;
    }

    // The layout's optional hook sees the raw text of each stored cell. A KorvanError it throws
    // becomes the reply's error and stops the parse; other exceptions are not caught here.
    bool converted(QByteArrayView raw)
    {
        const TableLayout &layout = m_layouts[m_table];
        if (!layout.convert)
            return true;
        try {
            layout.convert(m_reply.m_tables[m_table], m_row, m_column, raw);
            return true;
        } catch (const KorvanError &e) {
            m_reply.m_error = e;
            return false;
        }
    }

    bool start(rapidjson::Type type)
    {
        const bool object = type == rapidjson::kObjectType;
        switch (m_state) {
        case State::BeforeRoot:
            if (!object)
                return fail(QStringLiteral("Balasan server bukan objek JSON"));
            m_state = State::Top;
            return true;
        case State::Top:
            if (m_topTable >= 0) {
                const TableLayout &layout = m_layouts[m_topTable];
                // A table declared as an array must arrive as one, and likewise for an object;
                // either mismatch stops the parse.
                if (object != (layout.shape == TableLayout::Shape::Object))
                    return fail(shapeMessage());
                m_table = m_topTable;
                // The table is marked seen at its opening bracket, so an empty array still
                // satisfies a required table.
                m_reply.m_seen[m_table] = true;
                m_element = 0;
                if (object)
                    beginRow(false);
                else
                    m_state = State::InArray;
                return true;
            }
            return beginNested(m_topWanted, State::Top, type);
        case State::InArray:
            if (!object)
                return fail(elementMessage());
            beginRow(true);
            return true;
        case State::InRow:
            // A nested value in a row is captured only for a known column, and is then stored as
            // that cell's JSON text.
            return beginNested(m_column >= 0, State::InRow, type);
        case State::Nested:
            ++m_depth;
            if (!m_capture)
                return true;
            return object ? m_writer.StartObject() : m_writer.StartArray();
        case State::Done:
            return true;
        }
        return true;
    }

    void beginRow(bool inArray)
    {
        m_row = m_reply.m_tables[m_table].appendRow();
        m_rowInArray = inArray;
        m_column = -1;
        m_nextColumn = 0;
        // m_element counts the elements begun so far, so elementMessage's m_element + 1 is the
        // position of the offending one: in [{...}, 5] the 5 is reported as element 2.
        ++m_element;
        m_state = State::InRow;
    }

    // A nested value is kept as compact JSON where it is read, and skipped elsewhere.
    bool beginNested(bool capture, State returnTo, rapidjson::Type type)
    {
        m_capture = capture;
        m_return = returnTo;
        // Depth starts at 1 for the bracket just opened. Inner brackets raise it in start and
        // endNested lowers it, returning to m_return at zero.
        m_depth = 1;
        m_state = State::Nested;
        if (!capture)
            return true;
        m_text.Clear();
        // Reset clears the writer's level stack and its record of a finished root, which each new
        // capture needs after the previous one completed.
        m_writer.Reset(m_text);
        return type == rapidjson::kObjectType ? m_writer.StartObject() : m_writer.StartArray();
    }

    template <typename End> bool endNested(End end)
    {
        // The writer's close runs before the depth check, so the captured text includes the
        // outermost bracket.
        if (m_capture && !end())
            return false;
        if (--m_depth > 0)
            return true;
        m_state = m_return;
        if (!m_capture)
            return true;
        const QByteArrayView json(m_text.GetString(), qsizetype(m_text.GetSize()));
        const QString text = decodeText(json, m_encoding);
        // Back at Top the text becomes a member. Back in a row it fills the column and goes
        // through the conversion hook as JSON.
        if (m_return == State::Top) {
            keepMember(text);
            return true;
        }
        m_reply.m_tables[m_table].setCell(m_row, m_column, text);
        return converted(json);
    }

    void keepMember(const QString &text)
    {
        if (!m_reply.member(m_topKey))
            m_reply.m_members.emplace_back(m_topKey.toByteArray(), text);
    }

    QString shapeMessage() const
    {
        const bool object = m_layouts[m_topTable].shape == TableLayout::Shape::Object;
        return QStringLiteral("Member \"%1\" bukan %2").arg(topName(), object ? "objek" : "array");
    }

    QString elementMessage() const
    {
        return QStringLiteral("Elemen ke-%1 dari \"%2\" bukan objek")
            .arg(m_element + 1)
            .arg(topName());
    }

    Reply &m_reply;
    std::span<const TableLayout> m_layouts;
    std::span<const QByteArrayView> m_wanted;
    const char *m_buffer;
    const char *m_bufferEnd;
    ReplyEncoding m_encoding;

    State m_state = State::BeforeRoot;
    QByteArrayView m_topKey;
    int m_topTable = -1;
    bool m_topWanted = false;

    int m_table = -1;
    int m_row = -1;
    int m_element = 0;
    bool m_rowInArray = true;
    int m_column = -1;
    int m_nextColumn = 0;

    State m_return = State::Top;
    bool m_capture = false;
    int m_depth = 0;
    rapidjson::StringBuffer m_text;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
};

namespace {

// Every record is an object, so it opens with one of the reply's `openBraces`, and the reply
// itself opens with another. A brace inside a text or a nested object only makes the bound looser;
// the cells reserved never take more room than the reply itself.
int recordsAtMost(qsizetype openBraces, qsizetype replySize, const TableLayout &layout)
{
    const qsizetype rowBytes = qsizetype(layout.columns.size() * RowSet::CellSize);
    // Example: with rows of 48 bytes, a 480-byte reply with 20 open braces reserves min(19, 10) =
    // 10 rows. A reply with no brace gives -1, clamped to 0. The max with 1 keeps a layout with no
    // columns from dividing by zero.
    const qsizetype bound = std::min(openBraces - 1, replySize / std::max<qsizetype>(rowBytes, 1));
    return int(std::clamp<qsizetype>(bound, 0, std::numeric_limits<int>::max()));
}

} // namespace

Reply readReply(
    QByteArray bytes, std::span<const TableLayout> tables, std::span<const QByteArrayView> members)
{
    // The pass that finds the encoding also counts the objects, so a big list's rows are
    // allocated once, at their size, rather than grown and copied on the way.
    const ReplyScan scan = scanReply(bytes, '{');
    const ReplyEncoding encoding = scan.encoding;
    Reply reply;
    for (const TableLayout &layout : tables) {
        reply.m_tables.emplace_back(int(layout.columns.size()));
        // The brace count bounds all tables together, so rows are reserved only when one table can
        // take them.
        if (tables.size() == 1)
            reply.m_tables.back().reserveRows(recordsAtMost(scan.counted, bytes.size(), layout));
    }
    reply.m_seen.assign(tables.size(), false);

    // Parsed in place: QByteArray keeps a NUL behind its data, where the parser stops.
    char *buffer = bytes.data();

    ReplyWalker walker(reply, tables, members, QByteArrayView(buffer, bytes.size()), encoding);
    rapidjson::InsituStringStream stream(buffer);
    rapidjson::Reader reader;
    // The iterative parser keeps its nesting on the heap, so no depth of brackets, closed or not,
    // can exhaust the stack; the walker's nested capture counts depth and its Writer keeps its
    // levels on the heap too.
    const auto result = reader.Parse<rapidjson::kParseInsituFlag
        | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag>(stream, walker);

    // A walker failure also makes Parse report an error (termination), and the walker's more
    // specific message is kept.
    if (result.IsError() && !reply.m_error) {
        reply.m_error =
            JsonError(QStringLiteral("JSON tidak valid pada posisi %1: %2")
                          .arg(result.Offset())
                          .arg(QString::fromUtf8(rapidjson::GetParseError_En(result.Code()))));
    }
    if (!reply.m_error) {
        for (std::size_t i = 0; i < tables.size(); ++i) {
            // Only the first missing required table is reported, and only when the parse itself
            // succeeded.
            if (tables[i].required && !reply.m_seen[i]) {
                reply.m_error = missingMember(tables[i].key);
                break;
            }
        }
    }
    // Tables are handed their bytes even on error, so rows read before a failure stay readable;
    // their slices are offsets into these same bytes.
    for (RowSet &rows : reply.m_tables) {
        rows.adoptBuffer(bytes, encoding);
        rows.squeeze();
    }
    return reply;
}
