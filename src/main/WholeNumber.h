#pragma once

#include <QString>

// A balance as the server writes it ("12"); anything else throws ReplyError.
int wholeNumber(const QString &text);
