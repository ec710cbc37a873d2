#pragma once

#include "reports/engine/PreparedReport.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <memory>
#include <optional>
#include <vector>

// The pages of a prepared report one below the other. Only the pages in view are drawn, each
// into an image kept in a small cache, so a report of thousands of pages shows as fast as one
// of a single page.
class PageView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode
    {
        FitWidth,
        FitPage,
        Percent,
    };

    explicit PageView(QWidget *parent = nullptr);

    void setReport(std::shared_ptr<const report::PreparedReport> report);
    const report::PreparedReport *report() const { return m_report.get(); }

    void setZoom(ZoomMode mode, double percent = 100);
    ZoomMode zoomMode() const { return m_zoomMode; }
    // The zoom in effect, in percent of the paper's real size on this screen.
    double effectivePercent() const;
    // Whether the view shows the whole width of a page at a zoom in percent.
    bool fitsWidthAt(double percent) const;

    // Pages count from 0.
    int currentPage() const { return m_current; }
    void goToPage(int page);

    // Marks a found item and brings it into view; nullopt removes the mark.
    void setHit(std::optional<report::Hit> hit);
    std::optional<report::Hit> hit() const { return m_hit; }

    // How many page images have been drawn since the report was set.
    int renderedPages() const { return m_rendered; }

signals:
    void currentPageChanged(int page);
    // Ctrl + wheel: one step larger (+1) or smaller (-1).
    void zoomStepRequested(int steps);
    // The view has taken a new size, and its fitted zooms with it.
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct CachedPage
    {
        int page;
        double scale;
        QImage image;
    };

    // Device-independent pixels per millimetre at the current zoom.
    double scale() const;
    QSize pageSize() const;
    int pageTop(int page) const;
    int pageLeftOffset() const;
    const QImage &pageImage(int page);
    void updateScrollBars();
    void setCurrent(int page);
    QRect hitRect() const;

    std::shared_ptr<const report::PreparedReport> m_report;
    ZoomMode m_zoomMode = ZoomMode::Percent;
    double m_percent = 100;
    int m_current = 0;
    bool m_scrollingToPage = false;
    std::optional<report::Hit> m_hit;
    std::vector<CachedPage> m_cache; // most recently used last
    int m_rendered = 0;
};
