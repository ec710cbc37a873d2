#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The fuzz targets: one entry per input the program reads from outside. libFuzzer calls them
// through FuzzMain.cpp; the regression test feeds them the kept crash inputs without libFuzzer.
// An entry returns 0; a fault shows as a sanitizer report, an uncaught exception or an abort.
namespace fuzz {

using Entry = int (*)(const std::uint8_t *data, std::size_t size);

// Every endpoint's reader; the first byte chooses the reader (see ReplyReaders.h).
int replies(const std::uint8_t *data, std::size_t size);
// readReply with a layout that the first bytes describe, and the JSON text form of its members.
int replyLayouts(const std::uint8_t *data, std::size_t size);
// Server date texts: the wire date reader, its plain fast path and the transfer date.
int wireDates(const std::uint8_t *data, std::size_t size);
// A report template, read and laid out over a few rows.
int reportTemplate(const std::uint8_t *data, std::size_t size);
// The update control file, its canonical form and its signature check.
int controlFile(const std::uint8_t *data, std::size_t size);
// A report reply staged into the staging database; the first byte chooses the report.
int reportStaging(const std::uint8_t *data, std::size_t size);

// What every entry needs before its first input: a Qt application on the offscreen platform
// (fonts and network need one). Does nothing where one exists.
void initialize();

struct Target
{
    const char *name; // also the folder of its corpus, dictionary and regression inputs
    Entry entry;
};

inline constexpr Target targets[] = {
    { "replies", replies },
    { "reply_layouts", replyLayouts },
    { "wire_dates", wireDates },
    { "report_template", reportTemplate },
    { "control_file", controlFile },
    { "report_staging", reportStaging },
};

} // namespace fuzz
