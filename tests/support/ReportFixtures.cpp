/*
 * Helpers for report tests. They build template XML and prepare it over rows held in memory, read
 * PDFs through pdftotext and dump staging tables as text. They also set up a staging database in a
 * temporary program folder, and press a report window's preview button while a timer catches the
 * preview that opens.
 */
#include "ReportFixtures.h"
#include "WidgetTest.h"

#include "app/ProgramFolder.h"
#include "reports/ReportWindow.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/preview/TfPreview.h"
#include "reports/staging/StagingQuery.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

QByteArray reportXml(const QString &bands, const QString &attributes)
{
    // A default is added only when `attributes` lacks that name: with page="A4" the head becomes
    // page="A4" dataset="frxDBRep" margins="0".
    QString head = attributes.isEmpty() ? QString() : u' ' + attributes;
    if (!head.contains(QLatin1StringView("dataset=")))
        head += QStringLiteral(" dataset=\"frxDBRep\"");
    if (!head.contains(QLatin1StringView("page=")))
        head += QStringLiteral(" page=\"100x100\"");
    if (!head.contains(QLatin1StringView("margins=")))
        head += QStringLiteral(" margins=\"0\"");
    return QStringLiteral("<report%1>\n%2\n</report>\n").arg(head, bands).toUtf8();
}

std::shared_ptr<const report::PreparedReport> prepareReport(const QString &bands,
    const TableRows &rows, const report::VariableCallback &variables, const QString &attributes)
{
    return report::PreparedReport::prepare(
        report::parseTemplate(reportXml(bands, attributes), QStringLiteral("test.fr3")),
        std::make_shared<TableRows>(rows), variables);
}

QString templatesFolder()
{
    return QStringLiteral(KORVAN_TEMPLATES_DIR);
}

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    // A failure or a run past sixty seconds returns the error text instead of throwing, so a
    // comparison fails and shows why.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ")
            + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList tableRows(StagingConnection &db, const QString &table, const QString &columns)
{
    StagingQuery query(db);
    query.setSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY AutoID").arg(columns, table));
    query.open();
    QStringList result;
    for (int r = 0; r < query.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < query.fieldNames().size(); ++c) {
            // NULL is kept apart from an empty value, which shows as "column=".
            const QString &v = query.value(r, c);
            cells << query.fieldNames()[c] + "=" + (v.isNull() ? QStringLiteral("NULL") : v);
        }
        result << cells.join("|");
    }
    return result;
}

void StagingFixture::SetUp()
{
    // The program folder is set first, so the staging database is created inside the temporary
    // folder.
    setProgramFolder(m_dir.path());
    ASSERT_TRUE(ConTemp.CreateDbPR());
    ConTemp.connect();
}

void StagingFixture::TearDown()
{
    setProgramFolder({});
}

void copyTemplates(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("Report"));
    for (const QString &name : QDir(templatesFolder()).entryList({ "*.fr3" }))
        QFile::copy(QDir(templatesFolder()).filePath(name),
            QDir(folder).filePath(QStringLiteral("Report/") + name));
}

QStringList printedTexts(const TfPreview &preview, int page)
{
    const report::PreparedReport &report = preview.report();
    QStringList texts;
    for (const report::Placement &placement : report.placements(page)) {
        for (const report::Item &item : report.bandOf(placement).items) {
            // Line items print no text and are skipped.
            if (item.kind != report::Item::Kind::Line)
                texts << report.itemText(item, placement, page);
        }
    }
    return texts;
}

Printed pressPreview(ReportWindow &window, const std::function<void(TfPreview &)> &inspect)
{
    Printed printed;
    // Watches only while the print runs: a print that shows no preview leaves no answer behind
    // for a later window.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // A long reply may show the wait window first.
        if (!modal || modal == &window || modal == shownWaitWindow())
            return;
        watch.stop();
        auto *shown = qobject_cast<TfPreview *>(modal);
        // Any other modal is closed after the failure is noted, so the press does not wait on it.
        if (!shown) {
            ADD_FAILURE() << "another window than the preview: "
                          << modal->objectName().toStdString();
            modal->close();
            return;
        }
        printed.shown = true;
        printed.rows = shown->report().rowCount();
        printed.texts = printedTexts(*shown);
        if (inspect)
            inspect(*shown);
        shown->close();
    });
    // Polls every 5 ms; the timer is local, so it stops at the latest when this function returns.
    watch.start(5);
    QTest::mouseClick(window.btnPreview, Qt::LeftButton);
    return printed;
}
