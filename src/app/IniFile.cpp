#include "app/IniFile.h"

#include <QFile>
#include <QSaveFile>

// Debian ships SimpleIni with its template bodies behind SI_IMPLEMENTATION; this is the one
// translation unit that instantiates them.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

void load(CSimpleIniA &ini, const QString &path)
{
    ini.SetSpaces(false);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        ini.LoadData(bytes.constData(), std::size_t(bytes.size()));
    }
}

} // namespace

QString readIniValue(const QString &path, const char *section, const char *key)
{
    CSimpleIniA ini;
    load(ini, path);
    return QString::fromUtf8(ini.GetValue(section, key, ""));
}

bool writeIniValue(const QString &path, const char *section, const char *key, const QString &value)
{
    CSimpleIniA ini;
    load(ini, path);
    if (ini.SetValue(section, key, value.toUtf8().constData()) < 0)
        return false;
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(true); // a writable BD1.ini in a read-only folder
    return file.open(QIODevice::WriteOnly)
        && file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.commit();
}
