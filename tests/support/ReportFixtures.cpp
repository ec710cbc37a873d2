#include "ReportFixtures.h"

#include "app/ProgramFolder.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/staging/StagingQuery.h"

#include <QProcess>

QByteArray reportXml(const QString &bands, const QString &attributes)
{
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
            const QString &v = query.value(r, c);
            cells << query.fieldNames()[c] + "=" + (v.isNull() ? QStringLiteral("NULL") : v);
        }
        result << cells.join("|");
    }
    return result;
}

void StagingFixture::SetUp()
{
    setProgramFolder(m_dir.path());
    ASSERT_TRUE(ConTemp.CreateDbPR());
    ConTemp.connect();
}

void StagingFixture::TearDown()
{
    setProgramFolder({});
}
