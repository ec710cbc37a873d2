#include "app/TfDtModul.h"

#include "app/IniFile.h"
#include "app/ProgramFolder.h"

TfDtModul *fDtModul = nullptr;

TfDtModul::TfDtModul(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("fDtModul"));
    fDtModul = this;
}

TfDtModul::~TfDtModul()
{
    if (fDtModul == this)
        fDtModul = nullptr;
}

bool TfDtModul::Cek_Host()
{
    const QString path = dataFile(QStringLiteral("BD1.ini"));
    bool written = true;
    // Values are taken as they stand: a host holding a port ends up in the URL as written.
    auto readHost = [&](const char *key, QString &host) {
        host = defaultServerAddress();
        const QString value = readIniValue(path, "Connection", key);
        if (!value.isEmpty())
            host = value;
        else
            written = writeIniValue(path, "Connection", key, host) && written;
    };
    readHost("Host1", Host1);
    readHost("Host2", Host2);
    sURlNode = QStringLiteral("http://") + Host2 + QStringLiteral(":4991/api/");
    return written;
}
