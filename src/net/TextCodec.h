#pragma once

#include <QByteArrayView>
#include <QString>

// Replies are UTF-8. A reply that is not valid UTF-8 comes from an older server that wrote
// Windows-1252, which is what such bytes meant on the original platform: it is read that way
// rather than shown with replacement characters.
enum class ReplyEncoding
{
    Utf8,
    Windows1252
};

// What one pass over a JSON reply's bytes tells: its encoding, and how many of its bytes are the
// ASCII character asked for (the reader counts '{' to size its rows before it walks a big list).
// A character cut off by the end does not count against UTF-8: the reply was cut short.
struct ReplyScan
{
    ReplyEncoding encoding;
    qsizetype counted;
};
ReplyScan scanReply(QByteArrayView bytes, char counted);

ReplyEncoding detectEncoding(QByteArrayView bytes);
QString decodeText(QByteArrayView bytes, ReplyEncoding encoding);

// The whole reply as text, by the rule above.
QString decodeReply(QByteArrayView bytes);
