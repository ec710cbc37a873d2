#pragma once

#include <QByteArray>

#include <span>

// Every reply reader of the endpoint catalogue by name, in a fixed order: the replies target
// picks one by its input's first byte, and the seed maker writes each endpoint's reply behind the
// byte of the reader that reads it.
namespace fuzz {

struct ReplyReader
{
    const char *name;
    void (*read)(QByteArray reply); // reads the reply and touches everything the screens would
};

std::span<const ReplyReader> replyReaders();
// The index of the reader called `name`, or -1.
int replyReaderIndex(const char *name);

} // namespace fuzz
