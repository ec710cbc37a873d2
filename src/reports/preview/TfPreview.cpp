/*
 * A preview dialog around PageView with a toolbar for print, page setup and export, page
 * navigation, a zoom box and text search. A status line appears only when the report was shrunk to
 * fit the paper's width. Navigation flows one way: buttons, keys and the page box call showPage,
 * PageView moves, and its currentPageChanged updates the page box and the arrow buttons. The zoom
 * box is the single place a zoom is chosen; keys and the wheel pick one of its entries, and until
 * the user picks one, autoZoom chooses between 100% and fit width. Printing and exporting run as
 * at most one BackgroundJob at a time, with the three action buttons disabled, and the job is
 * stopped on close, reject or destruction.
 */
#include "reports/preview/TfPreview.h"

#include "net/WaitCursor.h"
#include "reports/ReportError.h"
#include "ui/BackgroundJob.h"
#include "reports/preview/PageView.h"
#include "ui/ExportFolder.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/ScreenFill.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Zoom steps of the +/- keys, in percent; the zoom box offers them after the two fits.
constexpr int ZoomSteps[] = { 25, 50, 75, 100, 125, 150, 200, 300, 400 };
// Both the zoom the box starts at and the one autoZoom prefers whenever a page's width fits at it.
constexpr int DefaultZoom = 100;
// The zoom box's data for its two fits.
constexpr int FitWidth = -1;
// Negative, so findData never confuses a fit with a percent entry.
constexpr int FitPage = -2;

// filter is a line of the save dialog. Its parenthesised patterns also serve choiceNamedBy, and
// suffix is appended to a name typed without one.
struct ExportChoice
{
    report::ExportFormat format;
    const char *filter;
    const char *suffix;
};
// chooseExport maps the chosen filter back by its index, so this order is the filter list's order.
const ExportChoice ExportChoices[] = {
    { report::ExportFormat::Pdf, "PDF (*.pdf)", "pdf" },
    { report::ExportFormat::Png, "Gambar PNG per halaman (*.png)", "png" },
    { report::ExportFormat::Csv, "CSV, dipisah titik koma (*.csv)", "csv" },
    { report::ExportFormat::Html, "HTML (*.html *.htm)", "html" },
    { report::ExportFormat::Text, "Teks (*.txt)", "txt" },
    { report::ExportFormat::Xlsx, "Excel (XLSX) (*.xlsx)", "xlsx" },
};

// The format a file name asks for by its suffix ("laporan.csv"); none for an unknown suffix.
const ExportChoice *choiceNamedBy(const QString &path)
{
    // Example: "Data.HTM" gives "*.htm", which is one of the HTML patterns. A name without a
    // suffix gives "*.", which matches nothing.
    const QString pattern = QStringLiteral("*.") + QFileInfo(path).suffix().toLower();
    for (const ExportChoice &choice : ExportChoices) {
        const QString filter = QString::fromUtf8(choice.filter);
        // The text between the last "(" and the closing ")".
        const QString patterns = filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1);
        if (patterns.split(u' ').contains(pattern))
            return &choice;
    }
    return nullptr;
}

QPushButton *button(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Enter belongs to the page and find boxes; it never presses a button.
    b->setAutoDefault(false);
    return b;
}

QPushButton *iconButton(
    const QString &name, QStyle::StandardPixmap icon, const QString &tip, QWidget *parent)
{
    QPushButton *b = button(name, QString(), tip, parent);
    // Needs a parent, whose style supplies the icon.
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

} // namespace

TfPreview::TfPreview(std::shared_ptr<const report::PreparedReport> report, QWidget *parent)
    : QDialog(parent)
    , m_report(std::move(report))
{
    setObjectName(QStringLiteral("fPreview"));
    setWindowTitle(QStringLiteral("Korvan - Preview"));
    m_view = new PageView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildToolBar());
    layout->addWidget(m_view, 1);
    // Hidden by setReport unless the report was shrunk.
    sbPreview = new QStatusBar(this);
    sbPreview->setObjectName(QStringLiteral("sbPreview"));
    sbPreview->setSizeGripEnabled(false);
    lblFit = new QLabel(sbPreview);
    lblFit->setObjectName(QStringLiteral("lblFit"));
    sbPreview->addWidget(lblFit, 1);
    layout->addWidget(sbPreview);
    connectControls();
    addShortcuts();
    // Like the main window, the preview takes the whole of its screen but the task bars.
    ui::fillScreen(this);

    // Runs after connectControls, so the page signal it raises reaches the box and the buttons,
    // and the first autoZoom sees the view.
    setReport(m_report);
    m_view->setFocus();
}

TfPreview::~TfPreview()
{
    // The thread must not keep printing or exporting once the dialog's widgets are gone.
    stopJob();
}

QWidget *TfPreview::buildToolBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    btnPrint = button(QStringLiteral("btnPrint"), QStringLiteral("&Print"),
        QStringLiteral("Cetak (Ctrl+P)"), bar);
    btnPageSetup = button(QStringLiteral("btnPageSetup"), QStringLiteral("Page &Setup"),
        QStringLiteral("Ukuran kertas dan margin"), bar);
    btnExport = button(QStringLiteral("btnExport"), QStringLiteral("&Export"),
        QStringLiteral("Simpan sebagai PDF, PNG, CSV, HTML, teks atau Excel"), bar);
    btnFirst = iconButton(QStringLiteral("btnFirst"), QStyle::SP_MediaSkipBackward,
        QStringLiteral("Halaman pertama (Ctrl+Home)"), bar);
    btnPrior = iconButton(QStringLiteral("btnPrior"), QStyle::SP_MediaSeekBackward,
        QStringLiteral("Halaman sebelumnya (PgUp)"), bar);
    edPage = new QLineEdit(bar);
    edPage->setObjectName(QStringLiteral("edPage"));
    edPage->setToolTip(QStringLiteral("Nomor halaman; Enter untuk menuju"));
    edPage->setAlignment(Qt::AlignRight);
    // Room for about seven digits.
    edPage->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    // Digits only; a number beyond the pages goes to the nearest page.
    edPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edPage));
    // The filter keeps Ctrl+Home and Ctrl+End working as page shortcuts inside the box; the find
    // box gets the same.
    edPage->installEventFilter(this);
    auto *of = new QLabel(QStringLiteral("/"), bar);
    lblPages = new QLabel(bar);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    btnNext = iconButton(QStringLiteral("btnNext"), QStyle::SP_MediaSeekForward,
        QStringLiteral("Halaman berikutnya (PgDn)"), bar);
    btnLast = iconButton(QStringLiteral("btnLast"), QStyle::SP_MediaSkipForward,
        QStringLiteral("Halaman terakhir (Ctrl+End)"), bar);

    cbZoom = new QComboBox(bar);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setToolTip(QStringLiteral("Zoom (+ / -)"));
    cbZoom->addItem(QStringLiteral("Fit width"), FitWidth);
    cbZoom->addItem(QStringLiteral("Fit page"), FitPage);
    for (int percent : ZoomSteps)
        cbZoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Set before connectControls, so nothing applies it yet; the view starts at 100% anyway.
    cbZoom->setCurrentIndex(cbZoom->findData(DefaultZoom));

    edFind = new QLineEdit(bar);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setPlaceholderText(QStringLiteral("Cari..."));
    edFind->setToolTip(QStringLiteral("Teks yang dicari (Ctrl+F); Enter mencari berikutnya"));
    edFind->setClearButtonEnabled(true);
    edFind->installEventFilter(this);
    btnFind = button(
        QStringLiteral("btnFind"), QStringLiteral("&Find"), QStringLiteral("Cari berikutnya"), bar);
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("&Close"),
        QStringLiteral("Tutup preview (Esc)"), bar);

    // Cast so the braced list has one element type.
    for (QWidget *w : { static_cast<QWidget *>(btnPrint), static_cast<QWidget *>(btnPageSetup),
             static_cast<QWidget *>(btnExport) })
        row->addWidget(w);
    row->addSpacing(12);
    for (QWidget *w : { static_cast<QWidget *>(btnFirst), static_cast<QWidget *>(btnPrior),
             static_cast<QWidget *>(edPage), static_cast<QWidget *>(of),
             static_cast<QWidget *>(lblPages), static_cast<QWidget *>(btnNext),
             static_cast<QWidget *>(btnLast) })
        row->addWidget(w);
    row->addSpacing(12);
    row->addWidget(cbZoom);
    row->addSpacing(12);
    row->addWidget(edFind, 1);
    row->addWidget(btnFind);
    row->addStretch();
    row->addWidget(btnClose);
    return bar;
}

void TfPreview::connectControls()
{
    ui::connectGuarded(btnPrint, &QPushButton::clicked, this, [this] { choosePrint(); });
    ui::connectGuarded(btnPageSetup, &QPushButton::clicked, this, [this] { choosePageSetup(); });
    ui::connectGuarded(btnExport, &QPushButton::clicked, this, [this] { chooseExport(); });
    ui::connectGuarded(btnFirst, &QPushButton::clicked, this, [this] { showPage(0); });
    ui::connectGuarded(
        btnPrior, &QPushButton::clicked, this, [this] { showPage(m_view->currentPage() - 1); });
    ui::connectGuarded(
        btnNext, &QPushButton::clicked, this, [this] { showPage(m_view->currentPage() + 1); });
    // Reads the page count at click time, so it follows a report replaced by page setup.
    ui::connectGuarded(
        btnLast, &QPushButton::clicked, this, [this] { showPage(m_report->pageCount() - 1); });
    ui::connectGuarded(edPage, &QLineEdit::returnPressed, this, [this] { goToTypedPage(); });
    // Leaving the box without Enter shows the current page again.
    ui::connectGuarded(edPage, &QLineEdit::editingFinished, this,
        [this] { edPage->setText(QString::number(m_view->currentPage() + 1)); });
    // Fires for programmatic changes too, from autoZoom and stepZoom.
    ui::connectGuarded(
        cbZoom, &QComboBox::currentIndexChanged, this, [this] { applyZoomChoice(); });
    // activated fires only when the user picks an entry in the box. From then on, autoZoom leaves
    // the zoom alone.
    ui::connectGuarded(cbZoom, &QComboBox::activated, this, [this] { m_zoomChosen = true; });
    // The window takes its size from its screen after it is made, and again when it moves.
    ui::connectGuarded(m_view, &PageView::resized, this, [this] { autoZoom(); });
    ui::connectGuarded(edFind, &QLineEdit::returnPressed, this, [this] { findNext(); });
    ui::connectGuarded(btnFind, &QPushButton::clicked, this, [this] { findNext(); });
    ui::connectGuarded(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    ui::connectGuarded(
        m_view, &PageView::zoomStepRequested, this, [this](int steps) { stepZoom(steps); });
    ui::connectGuarded(m_view, &PageView::currentPageChanged, this, [this](int page) {
        edPage->setText(QString::number(page + 1));
        const int last = m_report->pageCount() - 1;
        // With a single page, all four buttons are disabled.
        btnFirst->setEnabled(page > 0);
        btnPrior->setEnabled(page > 0);
        btnNext->setEnabled(page < last);
        btnLast->setEnabled(page < last);
    });
}

void TfPreview::addShortcuts()
{
    auto add = [this](const QKeySequence &keys, std::function<void()> action) {
        auto *shortcut = new QShortcut(keys, this);
        ui::connectGuarded(shortcut, &QShortcut::activated, this, std::move(action));
    };
    add(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_view->currentPage() + 1); });
    add(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_view->currentPage() - 1); });
    for (const QKeySequence &first :
        { QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_Home) })
        add(first, [this] { showPage(0); });
    for (const QKeySequence &last :
        { QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_End) })
        add(last, [this] { showPage(m_report->pageCount() - 1); });
    add(QKeySequence::Find, [this] {
        edFind->setFocus();
        edFind->selectAll();
    });
    add(QKeySequence::Print, [this] {
        // Follows the disabled state while a job runs.
        if (btnPrint->isEnabled())
            choosePrint();
    });
    // "=" shares a key with "+" on common keyboards, so it zooms in without Shift.
    for (const QKeySequence &in : { QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
             QKeySequence(QKeySequence::ZoomIn) })
        add(in, [this] { stepZoom(1); });
    for (const QKeySequence &out :
        { QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut) })
        add(out, [this] { stepZoom(-1); });
}

void TfPreview::setReport(std::shared_ptr<const report::PreparedReport> report)
{
    m_report = std::move(report);
    const int pages = m_report->pageCount();
    lblPages->setText(QString::number(pages));
    m_view->setReport(m_report);
    edPage->setText(QString::number(m_view->currentPage() + 1));
    // PageView emits nothing for a report without pages, so this refreshes the box and buttons in
    // every case. With pages, the signal simply arrives twice.
    emit m_view->currentPageChanged(m_view->currentPage());
    const double fit = m_report->fitScale();
    lblFit->setText(fit < 1 ? QStringLiteral("Laporan diperkecil menjadi %1% agar semua kolom muat "
                                             "di lebar kertas.")
                                  .arg(std::floor(fit * 100))
                            : QString());
    sbPreview->setVisible(fit < 1);
    // A new page layout can change whether 100% fits.
    autoZoom();
}

void TfPreview::autoZoom()
{
    if (m_zoomChosen)
        return;
    // Example: A4 at 100% needs 818 px on 96 dpi, so an 800 px wide view gets fit width.
    const int wanted = cbZoom->findData(m_view->fitsWidthAt(DefaultZoom) ? DefaultZoom : FitWidth);
    // Only a real change sets the zoom, and with it resets the scroll position.
    if (cbZoom->currentIndex() != wanted)
        cbZoom->setCurrentIndex(wanted);
}

bool TfPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+Home and Ctrl+End go to the first and last page from the page and find boxes too:
    // in a box of one line they would do no more than Home and End.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier
            && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfPreview::showPage(int page)
{
    // PgDn on the last page and PgUp on the first stay where they are.
    m_view->goToPage(std::clamp(page, 0, m_report->pageCount() - 1));
}

void TfPreview::goToTypedPage()
{
    bool ok = false;
    const int typed = edPage->text().toInt(&ok);
    // "0" goes to the first page and "999999999" to the last. An empty box fails toInt and goes
    // nowhere.
    if (ok)
        showPage(typed - 1);
    // Whatever was typed, the box shows the page that is shown.
    edPage->setText(QString::number(m_view->currentPage() + 1));
    edPage->selectAll();
}

void TfPreview::applyZoomChoice()
{
    const int choice = cbZoom->currentData().toInt();
    if (choice == FitWidth)
        m_view->setZoom(PageView::ZoomMode::FitWidth);
    else if (choice == FitPage)
        m_view->setZoom(PageView::ZoomMode::FitPage);
    else
        m_view->setZoom(PageView::ZoomMode::Percent, choice);
}

void TfPreview::stepZoom(int steps)
{
    // Set first, so a later resize does not undo the step through autoZoom.
    m_zoomChosen = true;
    const double now = m_view->effectivePercent();
    // Already at the last or first step, the zoom stays there.
    int target = steps > 0 ? ZoomSteps[std::size(ZoomSteps) - 1] : ZoomSteps[0];
    if (steps > 0) {
        for (int percent : ZoomSteps) {
            // The half-percent margin skips the entry already in effect despite snapping. Example:
            // 25% on a 97 dpi screen draws at 24.74%, so a strict comparison would make "+" pick
            // 25 again instead of 50.
            if (percent > now + 0.5) {
                target = percent;
                break;
            }
        }
    } else {
        for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it) {
            if (*it < now - 0.5) {
                target = *it;
                break;
            }
        }
    }
    // Every step is an entry of the box, so findData finds it, and the index change applies the
    // zoom.
    cbZoom->setCurrentIndex(cbZoom->findData(target));
}

void TfPreview::findNext()
{
    const QString needle = edFind->text();
    if (needle.isEmpty()) {
        // An empty search just invites typing.
        edFind->setFocus();
        return;
    }
    // A new text is searched from the top of the page in view; the same text again goes on
    // after the last hit.
    std::optional<report::Hit> after = m_view->hit();
    if (!after || needle != m_lastSearch || after->page != m_view->currentPage())
        after = report::Hit { m_view->currentPage(), 0, -1 };
    m_lastSearch = needle;
    std::optional<report::Hit> hit;
    {
        // Covers only the search, so the message below shows the normal cursor.
        WaitCursor wait;
        hit = m_report->find(needle, after);
    }
    // A miss also removes the previous mark.
    m_view->setHit(hit);
    if (!hit)
        ui::showInformation(QStringLiteral("\"%1\" tidak ditemukan di report ini.").arg(needle));
}

void TfPreview::choosePrint()
{
    if (m_job)
        return;
    // On the heap because it outlives this function in the job's thread.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(m_report->pageLayout());
    printer->setDocName(windowTitle());
    QPrintDialog dialog(printer.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage
        | QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog counts pages from 1.
    dialog.setMinMax(1, m_report->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    print(std::move(printer));
}

bool TfPreview::print(std::unique_ptr<QPrinter> printer)
{
    if (m_job)
        return false;
    // Paper or an orientation chosen in the print dialog lays the report out for it, as Page
    // Setup does, rather than print the preview's pages cut to the paper.
    std::shared_ptr<const report::PreparedReport> report = m_report;
    if (printer->pageLayout().fullRectPoints() != m_report->pageLayout().fullRectPoints()) {
        WaitCursor wait;
        // The re-laid report is a new object; the preview's own report and pages stay as they
        // were.
        report = m_report->withPageLayout(printer->pageLayout());
    }
    const int count = report->pageCount();
    // The re-laid report can have fewer pages than the one shown.
    const int current = std::min(m_view->currentPage(), count - 1);
    std::vector<int> chosen;
    for (int page = 0; page < count; ++page) {
        // A page range is in 1-based numbers. The current-page choice keeps one page, and any
        // other choice keeps them all.
        const bool wanted = printer->printRange() == QPrinter::PageRange
            ? printer->pageRanges().contains(page + 1)
            : printer->printRange() != QPrinter::CurrentPage || page == current;
        if (wanted)
            chosen.push_back(page);
    }
    if (chosen.empty()) {
        ui::showInformation(QStringLiteral("Tidak ada halaman dalam rentang yang dipilih."));
        return false;
    }
    // Reversed before copies are made, so each copy runs last page first.
    if (printer->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    // Where the printer cannot make copies itself, each copy is printed in turn.
    const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
    std::vector<int> pages;
    // Example: pages 2 and 3 with 2 copies give 2,3,2,3 collated and 2,2,3,3 otherwise.
    if (printer->collateCopies()) {
        for (int c = 0; c < copies; ++c)
            pages.insert(pages.end(), chosen.begin(), chosen.end());
    } else {
        for (int page : chosen)
            pages.insert(pages.end(), std::size_t(copies), page);
    }
    // std::function needs a copyable lambda, which a unique_ptr capture would not be.
    std::shared_ptr<QPrinter> shared(std::move(printer));
    startJob(QStringLiteral("Mencetak..."), [report, shared, pages](const auto &keepGoing) {
        return report::printPages(*report, *shared, pages, keepGoing);
    });
    return true;
}

void TfPreview::choosePageSetup()
{
    if (m_job)
        return;
    // Serves only to carry the layout into and out of the dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report->pageLayout());
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    WaitCursor wait;
    // PageView keeps the page number shown, clamped to the new page count.
    setReport(m_report->withPageLayout(printer.pageLayout()));
}

void TfPreview::chooseExport()
{
    if (m_job)
        return;
    const QString folder = ui::documentsFolder();
    QStringList filters;
    for (const ExportChoice &choice : ExportChoices)
        filters << QString::fromUtf8(choice.filter);
    QString filter = filters.first();
    const QString base = m_exportName.isEmpty() ? QStringLiteral("Laporan") : m_exportName;
    // Proposes the last export name, or "Laporan", as a PDF in the documents folder. The selected
    // filter comes back through filter.
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export"),
        QDir(folder).filePath(base + QStringLiteral(".pdf")), filters.join(QStringLiteral(";;")),
        &filter);
    if (path.isEmpty())
        return;
    // A suffix typed into the name wins over a filter the user left as it was.
    const ExportChoice *choice = choiceNamedBy(path);
    if (!choice) {
        // filters was built in ExportChoices' order, so its index picks the format; -1 falls back
        // to PDF. Example: "Laporan" under the CSV filter becomes "Laporan.csv", while "data.xyz"
        // keeps its name and takes the filter's format.
        choice = &ExportChoices[std::max(qsizetype(0), filters.indexOf(filter))];
        if (QFileInfo(path).suffix().isEmpty())
            path += u'.' + QLatin1StringView(choice->suffix);
    }
    if (choice->format == report::ExportFormat::Png && !mayReplacePages(path))
        return;
    exportTo(choice->format, path);
}

bool TfPreview::mayReplacePages(const QString &path) const
{
    // The file dialog asked about the name chosen; the pages of a longer report have names of
    // their own.
    if (m_report->pageCount() < 2)
        return true;
    const QStringList pages = report::pngPageNames(path, m_report->pageCount());
    const auto taken = std::find_if(
        pages.begin(), pages.end(), [](const QString &page) { return QFileInfo::exists(page); });
    // Asks once, naming the first page file that exists.
    return taken == pages.end()
        || ui::askYesNo(QStringLiteral("%1 sudah ada.\nGanti gambar halaman yang sudah ada?")
                            .arg(QDir::toNativeSeparators(*taken)));
}

bool TfPreview::exportTo(report::ExportFormat format, const QString &path)
{
    if (m_job)
        return false;
    startJob(QStringLiteral("Menyimpan %1...").arg(QFileInfo(path).fileName()),
        [report = m_report, format, path](const auto &keepGoing) {
            return report::exportReport(*report, format, path, keepGoing);
        });
    return true;
}

void TfPreview::startJob(const QString &label, std::function<bool(const report::KeepGoing &)> work)
{
    // Page setup is disabled too, so the report cannot change under a running job.
    setJobControlsEnabled(false);
    m_job = std::make_unique<BackgroundJob>(
        label, std::move(work),
        [this](bool, std::exception_ptr failure) {
            // The job is deleted once its own timer has returned.
            m_job.release()->deleteLater();
            setJobControlsEnabled(true);
            if (failure)
                ui::guarded([&] { reportAction([&] { std::rethrow_exception(failure); }); });
        },
        this);
}

void TfPreview::setJobControlsEnabled(bool enabled)
{
    for (QPushButton *b : { btnPrint, btnPageSetup, btnExport })
        b->setEnabled(enabled);
}

void TfPreview::stopJob()
{
    // Stops a running print or export and waits for its thread, so nothing outlives the rows.
    m_job.reset();
    setJobControlsEnabled(true);
}

void TfPreview::reject()
{
    // Esc and Close come through here, while the window's own close button goes through
    // closeEvent; both stop the job.
    stopJob();
    QDialog::reject();
}

void TfPreview::closeEvent(QCloseEvent *event)
{
    stopJob();
    QDialog::closeEvent(event);
}
