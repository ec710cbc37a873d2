#pragma once

#include "reports/engine/Export.h"
#include "reports/engine/PreparedReport.h"

#include <QDialog>

#include <memory>

class BackgroundJob;
class PageView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QStatusBar;

// The report preview (fPreview): pages, navigation, zoom, find, page setup, print and export.
// Prints and exports run on a worker thread behind a progress dialog, so the pages can still be
// browsed meanwhile; closing the preview stops them.
class TfPreview final : public QDialog
{
    Q_OBJECT

public:
    explicit TfPreview(
        std::shared_ptr<const report::PreparedReport> report, QWidget *parent = nullptr);
    ~TfPreview() override;

    PageView *pageView() const { return m_view; }
    const report::PreparedReport &report() const { return *m_report; }

    // The file name the export dialog suggests, without a suffix: the report's title and period.
    void setExportName(const QString &name) { m_exportName = name; }
    // Starts an export in the background; false when another job is still running.
    bool exportTo(report::ExportFormat format, const QString &path);
    // Prints the pages the printer's range names, in the printer's copies, in the background.
    bool print(std::unique_ptr<QPrinter> printer);
    bool jobRunning() const { return m_job != nullptr; }
    // Runs the next item after the current hit that holds the text of edFind.
    void findNext();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolBar();
    void connectControls();
    void addShortcuts();

    void showPage(int page);
    void goToTypedPage();
    void applyZoomChoice();
    // Until the user picks a zoom: 100%, or "Fit width" where 100% would cut the page off.
    void autoZoom();
    void stepZoom(int steps);
    void choosePrint();
    void choosePageSetup();
    void chooseExport();
    // Whether a PNG export to `path` may go ahead over page images that already exist: asks.
    bool mayReplacePages(const QString &path) const;
    void startJob(const QString &label, std::function<bool(const report::KeepGoing &)> work);
    void setJobControlsEnabled(bool enabled);
    void setReport(std::shared_ptr<const report::PreparedReport> report);
    void stopJob();

    std::shared_ptr<const report::PreparedReport> m_report;
    std::unique_ptr<BackgroundJob> m_job;
    QString m_lastSearch;
    QString m_exportName;

    PageView *m_view = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPageSetup = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrior = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnLast = nullptr;
    QLineEdit *edPage = nullptr;
    QLabel *lblPages = nullptr;
    QComboBox *cbZoom = nullptr;
    QLineEdit *edFind = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnClose = nullptr;
    QStatusBar *sbPreview = nullptr;
    QLabel *lblFit = nullptr;
    bool m_zoomChosen = false;
};
