#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace report {

// Throws Error saying that `path` cannot be written and why.
[[noreturn]] void cannotWrite(const QString &path, const QString &reason);

// A UTF-8 text file written through a buffer that only replaces the target when committed:
// destroyed without commit() (stopped, or an error on the way) it leaves nothing behind.
class ExportFile final
{
public:
    explicit ExportFile(const QString &path);
    void write(QStringView text);
    void write(const char *ascii) { write(QLatin1StringView(ascii)); }
    void write(QLatin1StringView ascii);
    void commit();

private:
    void flush();

    QString m_path;
    QSaveFile m_file;
    QByteArray m_buffer;
};

} // namespace report
