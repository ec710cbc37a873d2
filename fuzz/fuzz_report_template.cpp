/*
 * Fuzzes the report engine with a template read from the input: a parse error ends the run
 * quietly, anything else must prepare and draw. FewRows supplies three rows over every column the
 * template names, and variable answers each report variable according to its name's length. The
 * prepared report is walked over at most four pages, with each placed item's texts and rectangles
 * requested, then searched, and its first page painted into a small image.
 */
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportTemplate.h"

#include <QDate>
#include <QImage>
#include <QPainter>

// A report template as the report window reads it from Report/, laid out over a few rows with
// every column it names, its texts resolved and its first pages drawn.
namespace fuzz {

namespace {

class FewRows final : public report::RowSource
{
public:
    explicit FewRows(QStringList columns)
        : m_columns(std::move(columns))
    {
        // Cells cycle through the seven samples by row plus column: row 1, column 2 gets
        // samples[3], an empty text.
        static const QString samples[] = { QStringLiteral("12"), QStringLiteral("2024-02-29"),
            QStringLiteral("Asep <b>&amp;</b>"), QString(), QStringLiteral("-1.5e3"),
            QStringLiteral("1"), QStringLiteral("2024-02-29T10:11:12") };
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < m_columns.size(); ++c)
                m_values.push_back(samples[std::size_t(r + c) % std::size(samples)]);
        }
    }
    QStringList columnNames() const override { return m_columns; }
    // A template naming no columns gets no rows, so value is never asked to index an empty vector.
    int rowCount() const override { return m_columns.isEmpty() ? 0 : 3; }
    const QString &value(int row, int column) const override
    {
        // Values are stored row after row: with 2 columns, row 1 column 1 is index 1 * 2 + 1 = 3.
        return m_values[std::size_t(row * m_columns.size() + column)];
    }

private:
    QStringList m_columns;
    std::vector<QString> m_values;
};

// Every column the template reads, so that preparing it can go on to the pages.
QStringList columnsOf(const report::ReportTemplate &tpl)
{
    QStringList columns;
    auto add = [&](const QString &name) {
        if (!name.isEmpty() && !columns.contains(name))
            columns << name;
    };
    for (const auto &band : tpl.bands) {
        if (!band)
            continue;
        for (const report::Item &item : band->items) {
            add(item.column);
            for (const report::Token &token : item.tokens) {
                // Sum and group-sum tokens carry a column name in their text, so those columns are
                // added as well.
                if (token.kind == report::Token::Kind::Sum
                    || token.kind == report::Token::Kind::GroupSum)
                    add(token.text);
            }
        }
    }
    add(tpl.groupColumn);
    return columns;
}

void variable(const QString &name, QVariant &value)
{
    // The type is chosen by name length modulo 4: "Nama" (4) gets italic markup, "Tgl" (3) stays
    // invalid.
    switch (name.size() % 4) {
    case 0:
        value = QStringLiteral("<i>%1</i>").arg(name);
        break;
    case 1:
        value = 1234567.891;
        break;
    case 2:
        value = QDate(2024, 2, 29);
        break;
    default:
        break; // left invalid: prints empty
    }
}

} // namespace

int reportTemplate(const std::uint8_t *data, std::size_t size)
{
    report::ReportTemplate tpl;
    try {
        tpl = report::parseTemplate(bytesOf(data, size), QStringLiteral("fuzz.fr3"));
    } catch (const report::Error &) {
        return 0;
    }
    const auto rows = std::make_shared<FewRows>(columnsOf(tpl));
    const auto prepared = report::PreparedReport::prepare(std::move(tpl), rows, variable);
    // At most four pages are walked, which bounds the time one input can take.
    const int pages = std::min(prepared->pageCount(), 4);
    // Every prepared report must have at least one page, whatever the template holds.
    expect(prepared->pageCount() >= 1, "a report has a page");
    for (int page = 0; page < pages; ++page) {
        const auto placements = prepared->placements(page);
        for (std::size_t p = 0; p < placements.size(); ++p) {
            const report::Band &band = prepared->bandOf(placements[p]);
            for (std::size_t i = 0; i < band.items.size(); ++i) {
                prepared->itemText(band.items[i], placements[p], page);
                prepared->itemDataText(band.items[i], placements[p], page);
                // An item is addressed by page, placement index and item index within its band.
                prepared->itemRect({ page, int(p), int(i) });
            }
        }
    }
    prepared->find(QStringLiteral("a"), std::nullopt);
    // A small image keeps the drawing quick; the painter's arithmetic is the same at any size.
    QImage image(60, 85, QImage::Format_RGB32);
    image.setDotsPerMeterX(400);
    image.setDotsPerMeterY(400);
    QPainter painter(&image);
    prepared->paintPage(painter, 0);
    return 0;
}

} // namespace fuzz
