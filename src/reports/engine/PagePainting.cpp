// Drawing one page of a prepared report onto any paint device: screen images, printers, PDF.
#include "reports/engine/PreparedReport.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace report {

namespace {

// Cells are one line high, but for wrapped fields: line breaks and tabs in the data print as
// blanks.
QString singleLine(QString text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20; };
    if (std::any_of(text.cbegin(), text.cend(), control))
        std::replace_if(text.begin(), text.end(), control, QChar(u' '));
    return text;
}

class BandPainter
{
public:
    BandPainter(QPainter &painter, const PreparedReport &report, int page)
        : m_painter(painter)
        , m_report(report)
        , m_page(page)
        , m_fonts(report.reportTemplate().fonts)
        , m_metrics(m_fonts.size())
        , m_advances(report.latinAdvances(
              painter.device()->logicalDpiX(), painter.device()->logicalDpiY()))
    {
        const QPaintDevice *device = painter.device();
        m_scaleX = device->logicalDpiX() / 25.4;
        m_scaleY = device->logicalDpiY() / 25.4;
    }

    // Draws a band whose top is `top` mm below the top margin; nothing of it goes below
    // `bottom`, so a band too tall for its page never covers the page footer.
    void paint(const Placement &placement, double top, double bottom)
    {
        const Band &band = m_report.bandOf(placement);
        const double height = m_report.placementHeight(placement);
        const bool overflows = top + height > bottom;
        if (overflows) {
            m_painter.save();
            m_painter.setClipRect(toDevice(QRectF(0, top, m_report.contentWidth(), bottom - top)));
        }
        if (band.fill.isValid())
            m_painter.fillRect(
                toDevice(QRectF(0, top, m_report.contentWidth(), height)), band.fill);
        for (const Item &item : band.items) {
            if (item.kind == Item::Kind::Line)
                paintLine(item, top);
            else if (item.wrap)
                paintWrapped(item, placement, top);
            else
                paintText(item, placement, top);
        }
        if (overflows) {
            m_painter.restore();
            m_font = -1;
            m_penColour = QColor();
        }
    }

private:
    // The painter's origin is the top left corner inside the margins.
    QRectF toDevice(const QRectF &mm) const
    {
        return QRectF(
            mm.x() * m_scaleX, mm.y() * m_scaleY, mm.width() * m_scaleX, mm.height() * m_scaleY);
    }

    const QFontMetricsF &metrics(int font)
    {
        auto &m = m_metrics[std::size_t(font)];
        if (!m)
            m.emplace(m_fonts[std::size_t(font)], m_painter.device());
        return *m;
    }

    void paintLine(const Item &item, double top)
    {
        QPen pen(item.color, std::max(item.thickness * m_scaleY, 1.0));
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_penColour = QColor();
        m_painter.drawLine(QPointF(item.x * m_scaleX, (top + item.y) * m_scaleY),
            QPointF(item.x2 * m_scaleX, (top + item.y2) * m_scaleY));
    }

    // The lines of a wrapped field one below the other, in a box grown by the extra ones; a
    // single line sits where an unwrapped field's would.
    void paintWrapped(const Item &item, const Placement &placement, double top)
    {
        const std::vector<QString> lines = m_report.wrappedLines(item, placement);
        const double lineHeight = m_report.wrappedLineHeight(item) * m_scaleY;
        const QRectF box = toDevice(m_report.itemBox(item, top));
        const QFontMetricsF &fm = metrics(item.font);
        const LatinAdvances &latin = m_advances[std::size_t(item.font)];
        double lineTop = box.top() + (box.height() - lineHeight) / 2;
        for (const QString &line : lines) {
            if (!line.isEmpty()) {
                const auto width = latin.width(line);
                const double advance = width ? *width : fm.horizontalAdvance(line);
                draw(item, line, advance, box,
                    lineTop + (lineHeight - fm.height()) / 2 + fm.ascent());
            }
            lineTop += lineHeight;
        }
    }

    void paintText(const Item &item, const Placement &placement, double top)
    {
        QString text = singleLine(m_report.itemText(item, placement, m_page));
        if (text.isEmpty())
            return;
        const QRectF box = toDevice(m_report.itemBox(item, top));
        const QFontMetricsF &fm = metrics(item.font);
        double advance = 0;
        const LatinAdvances &latin = m_advances[std::size_t(item.font)];
        if (const auto width = latin.width(text)) {
            advance = *width;
            if (advance > box.width())
                std::tie(text, advance) = latin.elided(text, box.width());
        } else {
            advance = fm.horizontalAdvance(text);
            if (advance > box.width()) {
                text = fm.elidedText(text, Qt::ElideRight, box.width());
                advance = fm.horizontalAdvance(text);
            }
        }
        const double baseline = box.top() + (box.height() - fm.height()) / 2 + fm.ascent();
        // A font taller than its box is cut to the box rather than run into the next band.
        const bool tooTall = fm.height() > box.height();
        if (tooTall) {
            m_painter.save();
            m_painter.setClipRect(box, Qt::IntersectClip);
        }
        draw(item, text, advance, box, baseline);
        if (tooTall) {
            m_painter.restore();
            m_font = -1;
            m_penColour = QColor();
        }
    }

    // Draws a text `advance` wide on `baseline`, aligned in `box` as the item says.
    void draw(
        const Item &item, const QString &text, double advance, const QRectF &box, double baseline)
    {
        double x = box.left();
        if (item.align & Qt::AlignRight)
            x = box.right() - advance;
        else if (item.align & Qt::AlignHCenter)
            x = box.left() + (box.width() - advance) / 2;
        if (item.font != m_font) {
            m_painter.setFont(m_fonts[std::size_t(item.font)]);
            m_font = item.font;
        }
        if (item.color != m_penColour) {
            m_painter.setPen(item.color);
            m_penColour = item.color;
        }
        m_painter.drawText(QPointF(x, baseline), text);
    }

    QPainter &m_painter;
    const PreparedReport &m_report;
    int m_page;
    const std::vector<QFont> &m_fonts;
    std::vector<std::optional<QFontMetricsF>> m_metrics;
    const std::vector<LatinAdvances> &m_advances;
    double m_scaleX = 1, m_scaleY = 1;
    int m_font = -1;
    QColor m_penColour;
};

} // namespace

const std::vector<LatinAdvances> &PreparedReport::latinAdvances(int dpiX, int dpiY) const
{
    const std::lock_guard lock(m_data->measuring);
    std::vector<LatinAdvances> &advances = m_data->advances[{ dpiX, dpiY }];
    if (advances.empty()) {
        for (const QFont &font : m_data->tpl.fonts)
            advances.push_back(LatinAdvances::measure(font, dpiX, dpiY));
    }
    // Entries of a map stay where they are while others are added.
    return advances;
}

void PreparedReport::paintPage(QPainter &painter, int page) const
{
    painter.save();
    // The bands are drawn from the top left corner inside the margins, at the report's scale.
    const QMarginsF margins = m_layout.margins(QPageLayout::Millimeter);
    painter.translate(margins.left() * painter.device()->logicalDpiX() / 25.4,
        margins.top() * painter.device()->logicalDpiY() / 25.4);
    painter.scale(m_fit, m_fit);
    BandPainter bands(painter, *this, page);
    const double bottom = footerTop();
    const auto list = placements(page);
    const std::vector<double> tops = placementTops(page);
    for (std::size_t i = 0; i < list.size(); ++i)
        bands.paint(list[i], tops[i], bottom);
    if (m_data->tpl.band(BandKind::PageFooter))
        bands.paint({ BandKind::PageFooter, -1 }, bottom, contentHeight());
    painter.restore();
}

} // namespace report
