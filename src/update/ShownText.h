#pragma once

#include <QString>

// Characters that must never reach a log line or a label from outside: C0 and C1 controls, DEL,
// the line and paragraph separators and the bidirectional overrides, any of which can forge a
// line or make a text read differently from what it holds.
bool isControlCharacter(QChar c);

// `text` with every such character replaced by a blank, fit to be shown or logged; with
// `keepLineBreaks`, "\n" stays (a message of several lines for a label).
QString withoutControlCharacters(QString text, bool keepLineBreaks = false);
