#pragma once

#include <QString>

// The folder beside the executable that holds Report/ and, in a portable build, BD1.ini,
// DtTmp.mdb and WUPDATE.LOG. Tests point it at a temporary folder.
QString programFolder();
QString programFile(const QString &name);
void setProgramFolder(const QString &folder);

// An installed package lays this file beside the executable; a portable build has none.
inline constexpr auto InstalledPackageMarker = "korvan-cabang.package";
// True for a program installed by the system's package manager, which owns the program's files:
// the program then neither writes its folder nor updates itself.
bool isInstalledPackage();

// Where BD1.ini, DtTmp.mdb and WUPDATE.LOG live: the program folder of a portable build, the
// user's data location (created when missing) for an installed package.
QString dataFolder();
QString dataFile(const QString &name);

// The server address built into the program (a build setting, 127.0.0.1 unless configured), which
// the environment variable KORVAN_DEFAULT_SERVER overrides.
QString defaultServerAddress();

// What the user is told once when files of the program folder cannot be written: the folder, the
// files and what each failure costs (BD1.ini: the server settings are not kept; DtTmp.mdb: reports
// cannot be printed). Empty when both were written.
QString unwritableFilesMessage(const QString &folder, bool settingsFailed, bool stagingFailed);
