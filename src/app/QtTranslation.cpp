/*
 * Installs Qt's own translation for the system locale. installQtTranslation asks loadQtTranslation
 * to try each folder from qtTranslationFolders in order, and the first folder that loads wins.
 */
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QStringList qtTranslationFolders()
{
    return { QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) };
}

bool loadQtTranslation(QTranslator &translator, const QLocale &locale, const QStringList &folders)
{
    for (const QString &folder : folders) {
        // qtbase holds every dialog the program uses.
        if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return true;
    }
    return false;
}

void installQtTranslation()
{
    // Parented to the application so an installed translator lives as long as it does. A
    // translator that loaded nothing is deleted at once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (loadQtTranslation(*translator, QLocale::system(), qtTranslationFolders()))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
