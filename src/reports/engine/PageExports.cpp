/*
 * Draws a prepared report's pages into a PDF file, numbered PNG files or a printer. Every export
 * hands each page to report.paintPage and then asks keepGoing, stopping on a false answer. The PDF
 * goes through a QSaveFile and the PNGs through a temporary folder, so the target names change
 * only once every page is written.
 */
#include "reports/engine/PageExports.h"

#include "reports/engine/ExportFile.h"
#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>

namespace report {

namespace {

// The page loop every paged device shares; false when stopped.
bool paintPages(QPainter &painter, QPagedPaintDevice &device, const PreparedReport &report,
    const std::vector<int> &pages, const KeepGoing &keepGoing)
{
    // A paged device starts on its first page, so a new page is begun only before the second and
    // later ones.
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            device.newPage();
        report.paintPage(painter, pages[std::size_t(i)]);
        // Progress counts entries of `pages`, so a page repeated for copies counts each time.
        if (keepGoing && !keepGoing(i + 1, total))
            return false;
    }
    return true;
}

std::vector<int> allPages(const PreparedReport &report)
{
    std::vector<int> pages(std::size_t(report.pageCount()));
    for (int i = 0; i < report.pageCount(); ++i)
        pages[std::size_t(i)] = i;
    return pages;
}

} // namespace

bool writePdf(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing)
{
    // A stopped or failed export discards the temporary file; the target is only replaced
    // by a complete document.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    bool finished = false;
    {
        QPdfWriter writer(&file);
        QPageLayout layout = report.pageLayout();
        // Margins are zeroed so the painter's origin is the paper's corner, as paintPage adds the
        // report's own margins itself.
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF());
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Korvan Cabang"));
        writer.setTitle(QFileInfo(path).completeBaseName());
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite(path, QStringLiteral("PDF tidak dapat dibuat"));
        finished = paintPages(painter, writer, report, allPages(report), keepGoing);
        // Ending the painter completes the PDF, and the block then destroys the writer before the
        // file is committed.
        painter.end();
    }
    // Returning without commit lets the QSaveFile discard its temporary file when it goes out of
    // scope.
    if (!finished)
        return false;
    if (!file.commit())
        cannotWrite(path, file.errorString());
    return true;
}

QStringList pngPageNames(const QString &path, int pageCount)
{
    if (pageCount == 1)
        return { path };
    const QFileInfo info(path);
    // At least two digits, more when the count needs them: 7 pages give report-01.png to
    // report-07.png, 120 pages give report-001.png to report-120.png.
    const int digits = std::max(2, int(QString::number(pageCount).size()));
    QStringList names;
    for (int page = 1; page <= pageCount; ++page)
        names << info.dir().filePath(QStringLiteral("%1-%2.png")
                                         .arg(info.completeBaseName())
                                         .arg(page, digits, 10, QLatin1Char('0')));
    return names;
}

bool writePngPages(
    const PreparedReport &report, const QString &path, int dpi, const KeepGoing &keepGoing)
{
    const QStringList names = pngPageNames(path, report.pageCount());
    const QSizeF mm = report.pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Millimetres to pixels: an A4 width of 210 mm at 150 dpi is qRound(210 / 25.4 * 150) = 1240.
    const QSize pixels(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi));
    const int dotsPerMeter = qRound(dpi / 0.0254);
    // The pages go into a folder of their own beside their names and move there only once every
    // page is written: a stop or a failure leaves the pages of an earlier export as they were.
    const QFileInfo target(path);
    // QTemporaryDir replaces XXXXXX with random characters; the folder lies beside the targets so
    // the final renames stay within one folder, and it is removed with its contents when this
    // function leaves early.
    QTemporaryDir pending(
        target.dir().filePath(QStringLiteral(".%1-XXXXXX").arg(target.completeBaseName())));
    if (!pending.isValid())
        cannotWrite(path, pending.errorString());
    QStringList written;
    for (int page = 0; page < report.pageCount(); ++page) {
        QImage image(pixels, QImage::Format_RGB32);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        // The image's pixels start undefined, so the page is painted onto white.
        image.fill(Qt::white);
        {
            // The painter is scoped so it ends before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            report.paintPage(painter, page);
        }
        // Each page is saved under its final file name, inside the pending folder.
        QFile file(pending.filePath(QFileInfo(names[page]).fileName()));
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
            cannotWrite(names[page], file.errorString());
        written << file.fileName();
        if (keepGoing && !keepGoing(page + 1, report.pageCount()))
            return false;
    }
    for (int page = 0; page < written.size(); ++page) {
        // Unlike QFile::rename, this replaces a page of an earlier export in one step.
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(written[page].toStdU16String()),
            std::filesystem::path(names[page].toStdU16String()), error);
        if (error)
            cannotWrite(names[page], QString::fromStdString(error.message()));
    }
    return true;
}

bool printPages(const PreparedReport &report, QPrinter &printer, const std::vector<int> &pages,
    const KeepGoing &keepGoing)
{
    // Full page puts the painter's origin at the paper's corner, where paintPage's margin offset
    // expects it.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Printer tidak dapat dipakai."));
    const bool finished = paintPages(painter, printer, report, pages, keepGoing);
    // abort() is called before the painter ends, so the run is cancelled rather than finished as a
    // short document.
    if (!finished)
        printer.abort();
    painter.end();
    // A printer writing to a PDF file may already have produced part of it; a stopped job removes
    // that file.
    if (!finished && printer.outputFormat() == QPrinter::PdfFormat
        && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    return finished;
}

} // namespace report
