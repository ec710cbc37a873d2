#include "update/UpdateLog.h"

#include "app/ProgramFolder.h"
#include "update/ShownText.h"

#include <QDateTime>
#include <QFile>

bool logUpdateStep(const QString &line)
{
    QFile log(dataFile(QStringLiteral("WUPDATE.LOG")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // One step, one line: no character of a message may start another or hide part of it.
    const QByteArray text =
        (stamp + QLatin1Char(' ') + withoutControlCharacters(line) + QLatin1Char('\n')).toUtf8();
    return log.write(text) == text.size();
}
