/*
 * Turns trimmed text into an int (" 12 " gives 12); unparsable or out-of-range text throws
 * ReplyError.
 */
#include "main/WholeNumber.h"

#include "net/Errors.h"

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ReplyError(QStringLiteral("'%1' bukan bilangan bulat").arg(text));
    return value;
}
