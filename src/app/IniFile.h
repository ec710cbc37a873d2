#pragma once

#include <QString>

// BD1.ini, one key at a time: the file is read for every call and written back at once, so a
// change made by hand while the program runs counts at the next read. Keys keep their blanks
// ("Sample Data"), lines read "key=value", order and comments stay.
QString readIniValue(const QString &path, const char *section, const char *key);
// Creates the file or the section when missing; false when the file cannot be written.
bool writeIniValue(const QString &path, const char *section, const char *key, const QString &value);
