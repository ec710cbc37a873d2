#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace text {

// How a spreadsheet column holds its cells.
enum class CellKind
{
    Text, // always a text cell, so codes keep leading zeros and "=..." never becomes a formula
    Number, // a number cell with a grouping format
    Date, // a date cell with a date format
};

struct SheetColumn
{
    QString header;
    int widthPixels = 64;
    CellKind kind = CellKind::Text;
};

// One worksheet of an .xlsx workbook, written row by row in libxlsxwriter's constant-memory mode,
// so memory stays flat however many rows there are. The header row is bold and stays in view when
// scrolling. The workbook goes to a temporary file beside `path` and replaces `path` only on
// commit(): destroyed without it (stopped, or an error on the way), it leaves nothing behind and
// keeps a file that was there. Throws FileError when the workbook cannot be written.
class XlsxSheet final
{
public:
    // Number formats in the spreadsheet's letters: digits grouped in thousands, and a date.
    static constexpr const char *GroupedNumber = "#,##0";
    static constexpr const char *DefaultDate = "dd-mm-yyyy";

    XlsxSheet(const QString &path, const std::vector<SheetColumn> &columns);
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet &) = delete;
    XlsxSheet &operator=(const XlsxSheet &) = delete;

    // The cells of the current data row, any column in any order; then nextRow().
    void addText(int column, const QString &text, bool bold = false);
    void addNumber(int column, double number, const QString &format = GroupedNumber,
        bool bold = false);
    void addDate(int column, const QDateTime &date, const QString &format = DefaultDate,
        bool bold = false);
    void nextRow();
    int rowCount() const { return m_row; }

    void commit();

private:
    void writeHeader(const std::vector<SheetColumn> &columns);
    // Frees the workbook unwritten and removes its temporary file.
    void discard();
    lxw_format *format(const QString &numberFormat, bool bold);
    void check(int error);

    QString m_path;
    QString m_partPath;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    std::map<std::pair<QString, bool>, lxw_format *> m_formats;
    int m_row = 1; // the header is row 0
};

} // namespace text
