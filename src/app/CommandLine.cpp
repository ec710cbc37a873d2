/*
 * Handles --help and --version on the command line before Qt takes over. Arguments are scanned
 * from index 1, and the first help or version flag found decides the answer, so anything after it
 * is never looked at. Unknown arguments are neither reported nor removed; when neither flag
 * appears, the function returns no exit code and the caller goes on to start normally.
 */
#include "app/CommandLine.h"

#include "app/Version.h"

#include <cstring>

namespace {

constexpr const char *helpText =
    "Usage: korvan-cabang [options]\n"
    "The Korvan branch office client.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this text and exit\n"
    "  -v, --version    show the version and exit\n"
    "\n"
    "Qt's options are understood too, for example:\n"
    "  -platform NAME   window system to use (xcb, wayland, windows, offscreen)\n"
    "  -style NAME      widget style to use\n"
    "\n"
    "Environment:\n"
    "  KORVAN_DEFAULT_SERVER   server address to use instead of the built-in one\n";

bool isOneOf(const char *arg, const char *shortForm, const char *longForm)
{
    // Each form must match the whole argument; "--help=x" or "-hv" match neither.
    return std::strcmp(arg, shortForm) == 0 || std::strcmp(arg, longForm) == 0;
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char *const *argv, std::FILE *out)
{
    for (int i = 1; i < argc; ++i) {
        if (isOneOf(argv[i], "-h", "--help")) {
            std::fputs(helpText, out);
            return 0;
        }
        if (isOneOf(argv[i], "-v", "--version")) {
            // The line holds the version info text followed by the program version in parentheses.
            std::fprintf(out, "korvan-cabang %s (%s)\n", qPrintable(kfVersionInfo()),
                qPrintable(programVersion().toString()));
            return 0;
        }
    }
    return std::nullopt;
}
