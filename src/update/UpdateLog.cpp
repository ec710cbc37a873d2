#include "update/UpdateLog.h"

#include "app/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

bool logUpdateStep(const QString &line)
{
    QFile log(dataFile(QStringLiteral("WUPDATE.LOG")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QString oneLine = line;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray text = (stamp + QLatin1Char(' ') + oneLine + QLatin1Char('\n')).toUtf8();
    return log.write(text) == text.size();
}
