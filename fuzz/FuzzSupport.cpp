/*
 * Holds the shared pieces of the fuzz targets: copying the input into a QByteArray, an expectation
 * check that aborts so libFuzzer records the input as a crash, a walk over every cell of a RowSet
 * that checks its text, raw bytes and row lookup agree, and a one-time Qt application setup.
 * initialize must run before a target builds anything that needs Qt's GUI side.
 */
#include "FuzzSupport.h"

#include "FuzzTargets.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

void expect(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: expectation broken: %s\n", what);
    // Aborting, rather than throwing, stops the process even inside code that catches exceptions.
    std::abort();
}

void touchRows(const RowSet &rows)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QString text = rows.cell(r, c);
            const QByteArrayView raw = rows.rawCell(r, c);
            expect(raw.isEmpty() || rows.hasValue(r, c), "a cell with bytes has a value");
            if (!rows.hasValue(r, c))
                continue;
            const int found = rows.findRow(c, text);
            // Looking a text up may find an earlier row holding the same text: if rows 0 and 2
            // both hold "x", the lookup from row 2 returns 0.
            expect(found >= 0 && found <= r, "a cell's text finds its row");
            expect(rows.cell(found, c) == text, "the row found holds the text looked for");
        }
    }
}

void initialize()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // These stay static because the application keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "korvan-fuzz";
    static char *argv[] = { name, nullptr };
    new QGuiApplication(argc, argv); // lives as long as the process
}

} // namespace fuzz
