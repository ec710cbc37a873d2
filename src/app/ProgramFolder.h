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
