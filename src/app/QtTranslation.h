#pragma once

#include <QStringList>

class QLocale;
class QTranslator;

// Qt's own dialogs (file, print, page setup, the calendar) in the computer's language.

// Where Qt's translations are looked for: a "translations" folder beside the program, where a
// Windows installation ships them, then Qt's own folder.
QStringList qtTranslationFolders();

// Loads Qt's translation for `locale` from the first of `folders` that has one; false when none
// has (the dialogs then speak English).
bool loadQtTranslation(QTranslator &translator, const QLocale &locale, const QStringList &folders);

// Loads and installs Qt's translation for the system's locale, if there is one.
void installQtTranslation();
