#pragma once

#include "reports/engine/ValueFormat.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace report {

// The bands of a report in the order they print on a page.
enum class BandKind : quint8
{
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter,
};
inline constexpr int BandKindCount = 8;

// A piece of a text item: literal text or a placeholder. Built-ins are told apart from the
// application's variables when the template is read, so they always win.
struct Token
{
    enum class Kind : quint8
    {
        Literal,
        Page,
        Pages,
        RowCount,
        RowNumber, // the detail row's number, from 1
        Sum, // sum.<column>
        GroupValue, // group.value
        GroupCount, // group.count
        GroupSum, // group.sum.<column>
        Variable,
    };
    Kind kind = Kind::Literal;
    QString text; // the literal, the summed column, or the variable's name
    int slot = -1; // set when the report is prepared: the column or the variable it reads
};

// Lengths are millimetres from the band's top left corner.
struct Item
{
    enum class Kind : quint8
    {
        Text,
        Field,
        Line,
    };
    Kind kind = Kind::Text;
    double x = 0;
    double y = 0;
    double width = -1; // below zero: up to the right margin
    double height = -1; // below zero: down to the band's bottom
    double x2 = 0, y2 = 0, thickness = 0.2; // lines
    int font = 0; // index into ReportTemplate::fonts
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    ValueFormat format;
    QString column; // fields
    int columnIndex = -1; // set when the report is prepared
    bool wrap = false; // fields: a text too wide breaks onto more lines and its band grows
    std::vector<Token> tokens; // texts
    int line = 0; // in the template file, for messages
};

struct Band
{
    BandKind kind = BandKind::Detail;
    double height = 0;
    QColor fill; // none when invalid
    std::vector<Item> items;
    int line = 0;
};

struct ReportTemplate
{
    QString source; // the file it was read from, for messages
    QString dataset;
    QPageLayout page;
    QLocale locale = QLocale::c();
    std::vector<QFont> fonts; // the report's own font first
    std::array<std::optional<Band>, BandKindCount> bands;
    QString groupColumn;
    bool sortGroups = false;

    const Band *band(BandKind kind) const
    {
        const auto &b = bands[std::size_t(kind)];
        return b ? &*b : nullptr;
    }
};

// Reads a template; a template that is not well formed or uses what the format does not know
// throws Error naming `source` and the line.
ReportTemplate parseTemplate(const QByteArray &xml, const QString &source);

// Splits a text into literals and placeholders ("{{name}}"); nullopt names an unusable
// placeholder in `problem`.
std::optional<std::vector<Token>> splitPlaceholders(const QString &text, QString *problem);

} // namespace report
