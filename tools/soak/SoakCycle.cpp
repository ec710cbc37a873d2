/*
 * Runs one soak cycle through the main window as a fixed list of named steps. The steps log out
 * and in again, open windows from buttons or menu actions, wait until each has loaded, close or
 * cancel it, and print one report. A problem does not stop the cycle; it is recorded as a fault
 * tagged with the cycle number. run can be limited to the names in m_onlySteps, and it adds each
 * step's elapsed time to m_stepTimes over all cycles. The report step moves through the four
 * report windows by cycle index.
 */
#include "SoakCycle.h"

#include "Driving.h"

#include "main/TfMainForm.h"
#include "reports/ReportWindow.h"
#include "reports/preview/TfPreview.h"
#include "ui/StringGrid.h"

#include <QAction>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>

namespace {

// The four report windows and the menu actions that open them.
struct Report
{
    const char *action;
    const char *window;
};
// open compares the shown window's objectName with the second name and records a fault if another
// window appears.
constexpr Report Reports[] = {
    { "cetakHasilTesAction", "fRptTesDet" },
    { "reportTranVoucherAction", "fRptVoucher" },
    { "rekapHasilTesAction", "fRptTesRek" },
    { "rekapTranVoucherAction", "fRekVoucher" },
};

// The days every report prints: the last two weeks, a few pages of rows on the development
// server.
constexpr int PrintedDays = 14;

// A window is ready once its grid `name` shows rows (the development server has rows for all).
SoakCycle::Ready rowsShown(const char *name)
{
    // A missing grid counts as not ready, the same as an empty one.
    return [name](QWidget *window) {
        const auto *grid = window->findChild<StringGrid *>(QString::fromLatin1(name));
        return grid && grid->dataRowCount() > 0;
    };
}

// For windows with nothing to wait for: ready as soon as they are shown.
bool loaded(QWidget *)
{
    return true;
}

void closeWindow(QWidget *window)
{
    window->close();
}

// Presses the window's button `name`, as a user cancels.
auto press(const char *name)
{
    // Closes the window when it has no such button, so the step still ends it.
    return [name](QWidget *window) {
        if (auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name)))
            button->click();
        else
            window->close();
    };
}

} // namespace

SoakCycle::SoakCycle(TfMainForm &form, const QDir &exports)
    : m_form(form)
    , m_exports(exports)
{
    // Steps run in the order they are added here; these names are what stepNames lists and
    // m_onlySteps is matched against.
    const auto add = [this](const char *name, std::function<void()> work) {
        m_steps.emplace_back(QString::fromLatin1(name), std::move(work));
    };
    add("login", [this] { logInAgain(); });
    add("pickers", [this] { pickProvinceAndCity(); });
    add("topten",
        [this] { open("btnTopTen", "fSelTopTen", rowsShown("asgDtCabPro"), closeWindow); });
    add("saldo", [this] { open("AdvGlassButton1", "fSaldo", rowsShown("ASGJml"), closeWindow); });
    add("saldopro",
        [this] { open("AdvGlassButton3", "fSaldoPro", rowsShown("ASGJml"), closeWindow); });
    add("transactions",
        [this] { open("AdvGlassButton9", "fTranVoucher", rowsShown("AsgDetail"), closeWindow); });
    add("key", [this] {
        open(
            "AdvGlassButton4", "fUsPro",
            [](QWidget *window) {
                const auto *key = window->findChild<QLineEdit *>(QStringLiteral("EdPass"));
                return key && !key->text().isEmpty();
            },
            closeWindow);
    });
    add("password",
        [this] { open("changePasswordAction", "fUpdLogin", loaded, press("cmdClose")); });
    add("transfer", [this] { open("AdvGlassButton2", "fEntVoucher", loaded, press("btnCancel")); });
    add("update", [this] {
        // The wizard checks the control file on its own; nothing downloads before Next.
        open(
            "cekUpdateAction", "fUpdateWizard",
            [](QWidget *window) {
                const auto *busy =
                    window->findChild<QProgressBar *>(QStringLiteral("checkProgressBar"));
                return busy && busy->isHidden();
            },
            closeWindow);
    });
    // Reads m_cycle when the step runs, which run sets beforehand, so each cycle prints the next
    // report.
    add("report", [this] { printReport(m_cycle); });
}

void SoakCycle::run(int index)
{
    m_cycle = index;
    for (const auto &[name, work] : m_steps) {
        // A step is skipped only when m_onlySteps is non-empty and lacks its name.
        if (!m_onlySteps.isEmpty() && !m_onlySteps.contains(name))
            continue;
        m_step = name;
        QElapsedTimer clock;
        clock.start();
        work();
        m_stepTimes[name] += clock.elapsed();
    }
}

QStringList SoakCycle::stepNames() const
{
    QStringList names;
    for (const auto &step : m_steps)
        names << step.first;
    return names;
}

void SoakCycle::open(
    const char *control, const char *window, const Ready &ready, const Answer &answer)
{
    const QString expected = QString::fromLatin1(window);
    // A window with the wrong name is recorded as a fault but is still passed to answer, so the
    // step still closes or cancels it.
    const driving::ModalAnswer modal(
        [&](QWidget *shown) {
            if (shown->objectName() != expected)
                fault(QStringLiteral("%1 opened %2 instead of %3")
                          .arg(QLatin1StringView(control), shown->objectName(), expected));
            answer(shown);
        },
        ready);
    const QString name = QString::fromLatin1(control);
    // A control name may be a button or an action; buttons are tried first, and QAbstractButton
    // also matches buttons that are not push buttons.
    if (auto *button = m_form.findChild<QAbstractButton *>(name))
        button->click();
    else if (auto *action = m_form.findChild<QAction *>(name))
        action->trigger();
    // The load timeout is checked only for a window that did open, so each failure is reported
    // once.
    if (!modal.answered())
        fault(QStringLiteral("%1 did not open %2").arg(name, expected));
    else if (modal.timedOut())
        fault(QStringLiteral("%1 had not loaded after ten seconds").arg(expected));
}

void SoakCycle::logInAgain()
{
    // cmdLogin2 logs out; a visible Log In button afterwards is taken as proof that it did.
    m_form.cmdLogin2->click();
    if (!m_form.cmdLogin->isVisible())
        fault(QStringLiteral("logging out left no Log In button"));
    else if (!driving::logIn(m_form))
        fault(QStringLiteral("logging in again failed"));
    else if (m_form.EdKode->text().isEmpty())
        fault(QStringLiteral("no promoter is chosen after logging in"));
}

void SoakCycle::pickProvinceAndCity()
{
    m_form.findChild<QPushButton *>(QStringLiteral("btnSave"))->click(); // edit mode
    // Both buttons must open a window named fSelKota, and each is cancelled once its asgData grid
    // shows rows.
    open("AdvGlassButton5", "fSelKota", rowsShown("asgData"), press("btnCancel"));
    open("AdvGlassButton6", "fSelKota", rowsShown("asgData"), press("btnCancel"));
    m_form.findChild<QPushButton *>(QStringLiteral("AdvGlassButton8"))->click(); // cancel the edit
}

void SoakCycle::printReport(int index)
{
    // Cycle 0 prints the first entry; cycle 5 prints the second, reportTranVoucherAction, since 5
    // % 4 = 1.
    const Report &report = Reports[std::size_t(index) % std::size(Reports)];
    open(report.action, report.window, loaded, [&](QWidget *window) {
        previewAndExport(window);
        window->close();
    });
}

void SoakCycle::previewAndExport(QWidget *window)
{
    // Only a ReportWindow has the radio button and date fields set below; any other window is left
    // for the caller to close.
    auto *report = qobject_cast<ReportWindow *>(window);
    if (!report)
        return;
    const QDate today = QDate::currentDate();
    report->optID2->click();
    // 1 - 14 = -13, so the period runs from 13 days back through today: 14 days counting both
    // ends.
    report->EdTgl1->setDate(today.addDays(1 - PrintedDays));
    report->EdTgl2->setDate(today);
    const driving::ModalAnswer preview(
        [&](QWidget *shown) {
            exportPreview(shown, window->objectName());
            shown->close();
        },
        loaded);
    report->btnPreview->click();
    // Without a preview nothing is exported; the caller still closes the report window.
    if (!preview.answered())
        fault(QStringLiteral("%1 showed no preview").arg(window->objectName()));
}

void SoakCycle::exportPreview(QWidget *shown, const QString &window)
{
    auto *preview = qobject_cast<TfPreview *>(shown);
    if (!preview) {
        fault(QStringLiteral("%1 showed %2, not the preview").arg(window, shown->objectName()));
        return;
    }
    // Each cycle writes both formats under the report window's name, e.g. fRptVoucher.pdf in
    // m_exports.
    const std::pair<report::ExportFormat, const char *> formats[] = {
        { report::ExportFormat::Pdf, "pdf" },
        { report::ExportFormat::Csv, "csv" },
    };
    for (const auto &[format, suffix] : formats) {
        const QString path = m_exports.filePath(window + u'.' + QLatin1StringView(suffix));
        if (!preview->exportTo(format, path))
            fault(QStringLiteral("the preview of %1 refused the %2 export").arg(window, suffix));
        else if (!driving::waitFor([&] { return !preview->jobRunning(); }, std::chrono::minutes(1)))
            fault(
                QStringLiteral("the %2 export of %1 did not end in a minute").arg(window, suffix));
        else if (QFileInfo(path).size() == 0)
            fault(QStringLiteral("the %2 export of %1 wrote nothing").arg(window, suffix));
        // The file is removed whatever the outcome, so m_exports does not fill up over a long
        // soak.
        QFile::remove(path);
    }
}

void SoakCycle::fault(const QString &what)
{
    // For example "cycle 3: fSaldo had not loaded after ten seconds".
    m_faults << QStringLiteral("cycle %1: %2").arg(m_cycle).arg(what);
}
