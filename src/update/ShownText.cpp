/*
 * Flags and blanks out characters that could forge a line or reorder shown text.
 */
#include "update/ShownText.h"

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029
        || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

QString withoutControlCharacters(QString text, bool keepLineBreaks)
{
    for (QChar &c : text) {
        // Only "\n" survives, and only with keepLineBreaks; "\r" is still blanked.
        if (isControlCharacter(c) && !(keepLineBreaks && c == QLatin1Char('\n')))
            c = QLatin1Char(' ');
    }
    return text;
}
