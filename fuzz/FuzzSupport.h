#pragma once

#include "net/RowSet.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Checks shared by the fuzz targets. A broken expectation aborts, which libFuzzer reports as a
// crash with the input that caused it.
namespace fuzz {

QByteArray bytesOf(const std::uint8_t *data, std::size_t size);

// Aborts with `what` on standard error when `holds` is false.
void expect(bool holds, const char *what);

// Reads every cell as the screens do: its text, its raw bytes, and the row a write-back would find
// by it, which must be this row or one before it holding the same text.
void touchRows(const RowSet &rows);

} // namespace fuzz
