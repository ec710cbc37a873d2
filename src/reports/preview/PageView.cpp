/*
 * Shows a prepared report's pages stacked top to bottom in a scroll area, at either a fixed
 * percent or a zoom fitted to the view's width or to a whole page. scale() turns the zoom into
 * pixels per millimetre, rounded down to a whole dots-per-inch step, and pageSize, pageTop, the
 * scroll ranges, the page offset and the hit mark are all derived from it. Because of that, a
 * change of zoom or view size must be followed by updateScrollBars and, to keep the page, by
 * goToPage. paintEvent draws only the pages that overlap the viewport, each taken from pageImage,
 * which renders a page on a miss into a cache ordered by last use and trimmed to a byte budget.
 * The current page follows both goToPage jumps and user scrolling (scrollContentsBy), and
 * currentPageChanged reports it.
 */
#include "reports/preview/PageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Gap = 12; // around and between pages
// Page images kept for scrolling back and forth: a few pages at ordinary zooms, and at least the
// two in view at large ones.
constexpr qsizetype CacheBytes = 48 * 1024 * 1024;
// The trimming loop stops once fewer than this many old images are left, so the new image and at
// least one older one survive even over budget. Example: an A4 page at 96 dpi takes about 3.4 MiB,
// so some fourteen pages fit. At 400% one page takes about 54 MiB, so only two are kept.
constexpr std::size_t MinimumCached = 2;
const QColor Desk(0x80, 0x80, 0x80);
const QColor HitMark(255, 200, 0);

// Paint devices state their resolution in whole dots per inch: a zoom on such a step draws the
// page exactly as large as its image. `scale` is in pixels per millimetre.
double onWholeDpi(double scale)
{
    // Rounds down so a fitted page never overflows the view by a pixel, and the minimum of 1 dpi
    // keeps the scale above zero. Example: 100% on a 96 dpi screen is 3.78 px/mm, which is 96.01
    // dpi, floored to 96, giving 3.7795 px/mm.
    return std::max(1.0, std::floor(scale * 25.4)) / 25.4;
}

} // namespace

PageView::PageView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("pageView"));
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the exposed area with the desk colour itself.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageView::setReport(std::shared_ptr<const report::PreparedReport> report)
{
    // Images of the old report must not be reused, and the hit belongs to the old report too.
    m_report = std::move(report);
    m_cache.clear();
    m_hit.reset();
    m_rendered = 0;
    updateScrollBars();
    // Keeps the page number shown before, clamped to the new report. Example: page 7 with a new
    // report of 5 pages goes to page 4. With no pages, goToPage returns early and the current page
    // stays -1.
    const int page = std::clamp(m_current, 0, std::max(0, m_report->pageCount() - 1));
    // Forces setCurrent to emit, even when the clamped page equals the old one.
    m_current = -1;
    goToPage(page);
    viewport()->update();
}

void PageView::setZoom(ZoomMode mode, double percent)
{
    // Taken before the scroll range changes: setRange can clamp the scroll value, and
    // scrollContentsBy would then move the current page.
    const int page = m_current;
    m_zoomMode = mode;
    // The percent is stored even for fitted modes, where scale() ignores it.
    m_percent = std::clamp(percent, 10.0, 800.0);
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

double PageView::effectivePercent() const
{
    if (!m_report)
        return m_percent;
    const double screenMm = logicalDpiX() / 25.4;
    // The inverse of scale(), so it shows the snapped zoom actually drawn. Example: 110% on 96 dpi
    // asks for 105.6 dpi and draws at 105 dpi, which reads as 109.375%.
    return scale() / screenMm * 100;
}

bool PageView::fitsWidthAt(double percent) const
{
    if (!m_report)
        return true;
    const double mm = m_report->pageLayout().fullRect(QPageLayout::Millimeter).width();
    // Uses the same snapping and gaps as scale() and paintEvent. Example: A4 at 100% on 96 dpi is
    // 794 px plus 24 px of gaps, so it fits a viewport at least 818 px wide.
    return qRound(mm * onWholeDpi(logicalDpiX() / 25.4 * percent / 100)) + 2 * Gap
        <= viewport()->width();
}

double PageView::scale() const
{
    double s = logicalDpiX() / 25.4 * m_percent / 100;
    if (m_report && m_zoomMode != ZoomMode::Percent) {
        const QSizeF mm = m_report->pageLayout().fullRect(QPageLayout::Millimeter).size();
        const QSize room = viewport()->size() - QSize(2 * Gap, 2 * Gap);
        // max(1, ...) keeps the scale positive when the viewport is smaller than its gaps. FitPage
        // then takes whichever of the width and height fits is smaller.
        s = std::max(1, room.width()) / mm.width();
        if (m_zoomMode == ZoomMode::FitPage)
            s = std::min(s, std::max(1, room.height()) / mm.height());
    }
    return onWholeDpi(s);
}

QSize PageView::pageSize() const
{
    if (!m_report)
        return {};
    const QSizeF mm = m_report->pageLayout().fullRect(QPageLayout::Millimeter).size();
    return QSize(qRound(mm.width() * scale()), qRound(mm.height() * scale()));
}

int PageView::pageTop(int page) const
{
    // Example: with pages 1123 px tall, page 2 starts at 12 + 2 × 1135 = 2282.
    return Gap + page * (pageSize().height() + Gap);
}

void PageView::updateScrollBars()
{
    if (!m_report)
        return;
    const QSize page = pageSize();
    const QSize view = viewport()->size();
    const int height = Gap + m_report->pageCount() * (page.height() + Gap);
    const int width = page.width() + 2 * Gap;
    // The content height is one gap above plus a page and a gap per page. The range is 0 when
    // everything fits.
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void PageView::goToPage(int page)
{
    if (!m_report || m_report->pageCount() == 0)
        return;
    page = std::clamp(page, 0, m_report->pageCount() - 1);
    // Stops scrollContentsBy from deriving the page from the scroll position. The last pages may
    // not scroll to the top, yet they must still become current.
    m_scrollingToPage = true;
    // Puts the page's top one gap below the view's top, which is scroll value page × stride.
    verticalScrollBar()->setValue(pageTop(page) - Gap);
    m_scrollingToPage = false;
    setCurrent(page);
}

void PageView::setCurrent(int page)
{
    // Emits only on a real change, so repeated jumps to the same page stay silent.
    if (page == m_current)
        return;
    m_current = page;
    emit currentPageChanged(page);
}

void PageView::scrollContentsBy(int, int)
{
    // The whole viewport is repainted, because paintEvent places everything from the scroll values
    // rather than shifting pixels.
    viewport()->update();
    if (m_scrollingToPage || !m_report || m_report->pageCount() == 0)
        return;
    // The user scrolled: the current page is the one at the top of the view, or the last one
    // once the view has reached the end.
    QScrollBar *bar = verticalScrollBar();
    const int last = m_report->pageCount() - 1;
    // maximum() > 0 keeps a report that fits entirely in the view from jumping to its last page at
    // value 0.
    if (bar->value() == bar->maximum() && bar->maximum() > 0) {
        setCurrent(last);
        return;
    }
    const int stride = pageSize().height() + Gap;
    // A page becomes current once its top is within two gaps of the view's top. goToPage's value
    // page × stride gives exactly that page back. Example: with a stride of 1135, value 1123 gives
    // 1135 / 1135, which is page 1.
    setCurrent(std::clamp((bar->value() + Gap) / std::max(1, stride), 0, last));
}

void PageView::setHit(std::optional<report::Hit> hit)
{
    m_hit = hit;
    if (hit) {
        goToPage(hit->page);
        // hitRect is in viewport coordinates and is taken after goToPage has scrolled.
        const QRect mark = hitRect();
        // Scrolls within the page until the mark is in view.
        QScrollBar *bar = verticalScrollBar();
        // Converts the mark's top to content coordinates, so the mark ends up at mid-height.
        const int top = mark.top() + bar->value();
        if (mark.bottom() > viewport()->height())
            bar->setValue(top - viewport()->height() / 2);
        QScrollBar *across = horizontalScrollBar();
        if (mark.right() > viewport()->width() || mark.left() < 0)
            across->setValue(mark.left() + across->value() - Gap);
    }
    viewport()->update();
}

QRect PageView::hitRect() const
{
    if (!m_report || !m_hit)
        return {};
    const QRectF mm = m_report->itemRect(*m_hit);
    const double s = scale();
    const QPoint origin(Gap - horizontalScrollBar()->value() + pageLeftOffset(),
        pageTop(m_hit->page) - verticalScrollBar()->value());
    // Aligned to whole pixels and widened by 2 px sideways and 1 px up and down, so the frame sits
    // around the text rather than on it. The origin uses the same left offset as paintEvent.
    return QRectF(mm.x() * s, mm.y() * s, mm.width() * s, mm.height() * s)
        .toAlignedRect()
        .adjusted(-2, -1, 2, 1)
        .translated(origin);
}

const QImage &PageView::pageImage(int page)
{
    const double s = scale();
    // Entries of another zoom never match, and they age out through the trimming below.
    auto found = std::find_if(m_cache.begin(), m_cache.end(),
        [&](const CachedPage &c) { return c.page == page && c.scale == s; });
    if (found != m_cache.end()) {
        // A hit moves to the back, where the most recently used image lives.
        std::rotate(found, found + 1, m_cache.end());
        return m_cache.back().image;
    }
    const qreal ratio = devicePixelRatioF();
    // Sized in physical pixels and tagged with the device pixel ratio, so drawImage shows it at
    // pageSize() on high-density screens.
    QImage image(pageSize() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The image's resolution makes the report's millimetres come out at this zoom.
    const int dotsPerMeter = qRound(s * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        m_report->paintPage(painter, page);
    }
    ++m_rendered;
    qsizetype bytes = image.sizeInBytes();
    for (const CachedPage &cached : m_cache)
        bytes += cached.image.sizeInBytes();
    // Drops the least recently used images from the front. The returned reference stays valid only
    // until the next pageImage call, since erasing and push_back move the vector's elements.
    while (m_cache.size() >= MinimumCached && bytes > CacheBytes) {
        bytes -= m_cache.front().image.sizeInBytes();
        m_cache.erase(m_cache.begin());
    }
    m_cache.push_back({ page, s, std::move(image) });
    return m_cache.back().image;
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Desk);
    if (!m_report || m_report->pageCount() == 0)
        return;
    const QSize size = pageSize();
    const int stride = size.height() + Gap;
    const int scrollY = verticalScrollBar()->value();
    const int left = Gap - horizontalScrollBar()->value() + pageLeftOffset();
    // Skips the pages entirely above the view, and the loop stops at the first page starting below
    // it.
    const int first = std::max(0, (scrollY - Gap) / std::max(1, stride));
    for (int page = first; page < m_report->pageCount(); ++page) {
        const int top = pageTop(page) - scrollY;
        if (top > viewport()->height())
            break;
        const QRect target(QPoint(left, top), size);
        // A shadow offset by 3 px, drawn before the page so only its edge shows.
        painter.fillRect(target.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.drawImage(target.topLeft(), pageImage(page));
    }
    // Drawn after the pages so the mark lies on top of them.
    if (m_hit) {
        painter.setPen(QPen(HitMark, 2));
        painter.setBrush(QColor(HitMark.red(), HitMark.green(), HitMark.blue(), 60));
        painter.drawRect(hitRect());
    }
}

int PageView::pageLeftOffset() const
{
    // A page narrower than the view is centred in it.
    return std::max(0, (viewport()->width() - pageSize().width() - 2 * Gap) / 2);
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A percent zoom keeps its scale and scroll position, while a fitted one changes scale and
    // must look up its page again.
    if (m_zoomMode == ZoomMode::Percent) {
        updateScrollBars();
    } else {
        // Fitted zooms follow the view's size and keep the page in view.
        const int page = m_current;
        updateScrollBars();
        goToPage(page);
    }
    emit resized();
}

void PageView::wheelEvent(QWheelEvent *event)
{
    // One zoom step per wheel event, whatever its size. Accepting the event keeps Ctrl+wheel from
    // also scrolling.
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        if (delta != 0)
            emit zoomStepRequested(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
