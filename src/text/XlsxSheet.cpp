#include "text/XlsxSheet.h"

#include "net/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace text {

namespace {

// The longest text a spreadsheet cell holds; a longer one is cut rather than lost entirely.
constexpr qsizetype MaxCellText = 32767;

// A file name as libxlsxwriter opens it: UTF-8 on Windows, the local encoding elsewhere.
QByteArray libraryFileName(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A spreadsheet reads "_xHHHH_" in a text as an escaped character (libxlsxwriter writes control
// characters so); a text holding one literally ("_x0041_") keeps it by escaping its "_".
QByteArray cellText(const QString &text)
{
    QString kept = text.left(MaxCellText);
    for (qsizetype i = kept.indexOf(QLatin1StringView("_x")); i >= 0 && i + 6 < kept.size();
         i = kept.indexOf(QLatin1StringView("_x"), i + 1)) {
        if (isHex(kept[i + 2]) && isHex(kept[i + 3]) && isHex(kept[i + 4]) && isHex(kept[i + 5])
            && kept[i + 6] == u'_') {
            kept.insert(i + 1, QLatin1StringView("x005F_"));
            i += 6;
        }
    }
    return kept.toUtf8();
}

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("File Excel tidak dapat disimpan:\n%1\n\n%2")
                        .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

XlsxSheet::XlsxSheet(const QString &path, const std::vector<SheetColumn> &columns)
    : m_path(path)
{
    // The workbook is written to a name of its own beside the target and renamed over it at the
    // end, so the target is never half written.
    QTemporaryFile part(path + QStringLiteral(".XXXXXX.part"));
    part.setAutoRemove(false);
    if (!part.open())
        cannotWrite(path, part.errorString());
    m_partPath = part.fileName();
    // The temporary file is private; the workbook gets the target's permissions, or a new file's.
    part.setPermissions(QFileInfo::exists(path) ? QFile::permissions(path)
                                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    part.close();

    const QByteArray tempFolder = libraryFileName(QDir::tempPath());
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tempFolder.constData());
    m_workbook = workbook_new_opt(libraryFileName(m_partPath).constData(), &options);
    try {
        if (!m_workbook)
            cannotWrite(path, QStringLiteral("libxlsxwriter tidak dapat membuat workbook."));
        m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        if (!m_sheet)
            cannotWrite(path, QStringLiteral("libxlsxwriter tidak dapat membuat sheet."));
        writeHeader(columns);
    } catch (...) {
        discard();
        throw;
    }
}

void XlsxSheet::writeHeader(const std::vector<SheetColumn> &columns)
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto column = lxw_col_t(c);
        check(worksheet_set_column_pixels(
            m_sheet, column, column, std::max(columns[c].widthPixels, 8), nullptr));
    }
    worksheet_freeze_panes(m_sheet, 1, 0);
    for (std::size_t c = 0; c < columns.size(); ++c)
        check(worksheet_write_string(m_sheet, 0, lxw_col_t(c),
            cellText(columns[c].header).constData(), format({}, true)));
}

void XlsxSheet::discard()
{
    if (m_workbook)
        lxw_workbook_free(std::exchange(m_workbook, nullptr));
    QFile::remove(m_partPath);
}

XlsxSheet::~XlsxSheet()
{
    if (m_workbook)
        discard();
}

lxw_format *XlsxSheet::format(const QString &numberFormat, bool bold)
{
    if (numberFormat.isEmpty() && !bold)
        return nullptr;
    lxw_format *&made = m_formats[{ numberFormat, bold }];
    if (!made) {
        made = workbook_add_format(m_workbook);
        if (!numberFormat.isEmpty())
            format_set_num_format(made, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(made);
    }
    return made;
}

void XlsxSheet::check(int error)
{
    if (error == LXW_NO_ERROR)
        return;
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        cannotWrite(m_path,
            QStringLiteral("Baris melebihi %1, batas satu sheet Excel.").arg(LXW_ROW_MAX));
    cannotWrite(m_path, QString::fromUtf8(lxw_strerror(lxw_error(error))));
}

void XlsxSheet::addText(int column, const QString &text, bool bold)
{
    check(worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(column),
        cellText(text).constData(), format({}, bold)));
}

void XlsxSheet::addNumber(int column, double number, const QString &numberFormat, bool bold)
{
    check(worksheet_write_number(
        m_sheet, lxw_row_t(m_row), lxw_col_t(column), number, format(numberFormat, bold)));
}

void XlsxSheet::addDate(int column, const QDateTime &date, const QString &dateFormat, bool bold)
{
    const QDate day = date.date();
    const QTime time = date.time();
    lxw_datetime value { day.year(), day.month(), day.day(), time.hour(), time.minute(),
        time.second() + time.msec() / 1000.0 };
    check(worksheet_write_datetime(
        m_sheet, lxw_row_t(m_row), lxw_col_t(column), &value, format(dateFormat, bold)));
}

void XlsxSheet::nextRow()
{
    ++m_row;
}

void XlsxSheet::commit()
{
    lxw_workbook *workbook = std::exchange(m_workbook, nullptr);
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(m_partPath);
        cannotWrite(m_path, QString::fromUtf8(lxw_strerror(closed)));
    }
    // Replaces a file that was there in one step, as a save does.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(m_partPath.toStdU16String()),
        std::filesystem::path(m_path.toStdU16String()), error);
    if (error) {
        QFile::remove(m_partPath);
        cannotWrite(m_path, QString::fromLocal8Bit(error.message()));
    }
}

} // namespace text
