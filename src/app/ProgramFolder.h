#pragma once

#include <QString>

// The folder beside the executable that holds BD1.ini, DtTmp.mdb and Report/. Tests point it at
// a temporary folder.
QString programFolder();
QString programFile(const QString &name);
void setProgramFolder(const QString &folder);

// The server address built into the program (a build setting, 127.0.0.1 unless configured), which
// the environment variable KORVAN_DEFAULT_SERVER overrides.
QString defaultServerAddress();

// What the user is told once when files of the program folder cannot be written: the folder, the
// files and what each failure costs (BD1.ini: the server settings are not kept; DtTmp.mdb: reports
// cannot be printed). Empty when both were written.
QString unwritableFilesMessage(const QString &folder, bool settingsFailed, bool stagingFailed);
