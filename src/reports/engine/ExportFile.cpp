/*
 * Writes a UTF-8 text file through a QSaveFile, gathering output in a byte buffer that goes to the
 * file once it reaches FlushSize and again at commit. Any failure to open, write or commit throws
 * Error through cannotWrite, with the path and the system's reason.
 */
#include "reports/engine/ExportFile.h"

#include "reports/engine/ReportError.h"

#include <QDir>

namespace report {

namespace {
// One mebibyte: many small writes reach the file in a few large ones.
constexpr qsizetype FlushSize = 1 << 20;
}

void cannotWrite(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("File %1 tidak dapat ditulis:\n%2")
                    .arg(QDir::toNativeSeparators(path), reason));
}

ExportFile::ExportFile(const QString &path)
    : m_path(path)
    , m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        cannotWrite(m_path, m_file.errorString());
}

void ExportFile::write(QStringView text)
{
    m_buffer += text.toUtf8();
    if (m_buffer.size() >= FlushSize)
        flush();
}

void ExportFile::write(QLatin1StringView ascii)
{
    m_buffer.append(ascii.data(), ascii.size());
    if (m_buffer.size() >= FlushSize)
        flush();
}

void ExportFile::flush()
{
    // A short write counts as a failure, and the buffer is cleared only after a full write.
    if (m_file.write(m_buffer) != m_buffer.size())
        cannotWrite(m_path, m_file.errorString());
    m_buffer.clear();
}

void ExportFile::commit()
{
    flush();
    if (!m_file.commit())
        cannotWrite(m_path, m_file.errorString());
}

} // namespace report
