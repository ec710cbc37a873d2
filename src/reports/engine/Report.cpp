/*
 * Loads a report template from a file and turns it, with rows, into a prepared report. Loading
 * clears the current template first and stores the parsed one only after every check passes.
 * prepare refuses to run until a load has succeeded.
 */
#include "reports/engine/Report.h"

#include "reports/engine/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace report {

void Report::loadFromFile(const QString &path)
{
    // Cleared before any check, so each throw below leaves no template loaded.
    m_template.reset();
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("File template report tidak ditemukan:\n%1").arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("File template report tidak dapat dibaca:\n%1\n%2")
                        .arg(shown, file.errorString()));
    ReportTemplate loaded = parseTemplate(file.readAll(), shown);
    // Checked after parsing as well, since a read can fail partway and leave readAll short.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("File template report tidak dapat dibaca:\n%1\n%2")
                        .arg(shown, file.errorString()));
    if (loaded.dataset != m_datasetName)
        throw Error(QStringLiteral("Template report %1 memakai dataset \"%2\"; yang tersedia "
                                   "hanya \"%3\".")
                        .arg(shown, loaded.dataset, m_datasetName));
    m_template = std::move(loaded);
}

std::shared_ptr<const PreparedReport> Report::prepare(std::shared_ptr<const RowSource> rows) const
{
    if (!m_template)
        throw Error(QStringLiteral("Belum ada template report yang dimuat."));
    return PreparedReport::prepare(*m_template, std::move(rows), m_variables);
}

} // namespace report
