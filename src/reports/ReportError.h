#pragma once

#include "net/Errors.h"
#include "reports/engine/ReportError.h"

// A report that cannot be loaded, prepared, printed or exported; the message names the file.
struct ReportError : KorvanError
{
    explicit ReportError(const QString &message)
        : KorvanError(QStringLiteral("ReportError"), message)
    {
    }
};

// Runs report engine work for a window, so that an engine failure reaches the error guard as one
// of the program's own errors.
template <typename F> decltype(auto) reportAction(F &&work)
{
    try {
        return std::forward<F>(work)();
    } catch (const report::Error &e) {
        throw ReportError(e.message());
    }
}
