#pragma once

#include <cstdio>
#include <optional>

// Answers --help and --version before any window exists, so both work on a terminal without a
// display. Returns the exit code when one was answered; every other argument is left to Qt.
std::optional<int> answerCommandLine(int argc, const char *const *argv, std::FILE *out);
