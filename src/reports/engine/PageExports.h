#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPrinter;

namespace report {

class PreparedReport;

// Told how far a long job has come (done of total, in pages or rows); answering false stops it.
// Called on the thread that runs the job.
using KeepGoing = std::function<bool(int done, int total)>;

// The exports that draw pages. Each returns false when it was stopped, leaving no file behind,
// and throws Error when a file cannot be written. They only read the report, so they may run on
// a worker thread while the preview shows the same report.

bool writePdf(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing);

// One PNG image per page at `dpi`: `path` itself for a one-page report, else numbered files
// beside it (pngPageNames).
bool writePngPages(
    const PreparedReport &report, const QString &path, int dpi, const KeepGoing &keepGoing);
QStringList pngPageNames(const QString &path, int pageCount);

// Prints the given pages (indexes from 0, in order; a page may repeat for copies) on the paper's
// full page. A stopped print to a PDF file removes that file.
bool printPages(const PreparedReport &report, QPrinter &printer, const std::vector<int> &pages,
    const KeepGoing &keepGoing);

} // namespace report
