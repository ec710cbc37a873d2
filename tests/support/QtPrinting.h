#pragma once

#include <QString>

#include <ostream>

// GoogleTest shows a QString in a failure message as its text (and a QStringList as a list of
// texts) instead of a list of UTF-16 code units.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
