/*
 * Keeps the cells of all rows in one flat row-major vector of six-byte records. Each cell is
 * either a slice of the adopted reply buffer, decoded with that buffer's encoding only when read,
 * or, when its length is OwnText, an index into m_texts. A zero offset and length marks a cell the
 * reply never filled. The buffer must be adopted before slice cells are read, and setCell turns a
 * slice into its own text for good.
 */
#include "net/RowSet.h"

RowSet::RowSet(int columnCount)
    : m_columns(columnCount)
{
}

QString RowSet::cell(int row, int column) const
{
    const Cell &c = at(row, column);
    if (c.length == OwnText)
        return m_texts[c.offset];
    // A missing member and an empty slice both read as empty text.
    if (c.length == 0)
        return {};
    return decodeText(QByteArrayView(m_buffer.constData() + c.offset, c.length), m_encoding);
}

QByteArrayView RowSet::rawCell(int row, int column) const
{
    const Cell &c = at(row, column);
    if (c.length == OwnText || c.length == 0)
        return {};
    return QByteArrayView(m_buffer.constData() + c.offset, c.length);
}

void RowSet::setCell(int row, int column, const QString &text)
{
    Cell &c = at(row, column);
    if (c.length == OwnText) {
        m_texts[c.offset] = text;
        return;
    }
    // Only a cell's first edit appends to m_texts; later edits overwrite the same entry above, so
    // re-editing one cell never grows the list.
    c.offset = std::uint32_t(m_texts.size());
    c.length = OwnText;
    m_texts.push_back(text);
}

int RowSet::findRow(int column, const QString &text) const
{
    if (column < 0 || column >= m_columns)
        return -1;
    // Slices of a UTF-8 reply compare as bytes; a legacy reply's slices are decoded one by one,
    // and so are all slices when the text holds a replacement character: an escaped lone
    // surrogate leaves bytes in a slice that decode to one but are not its UTF-8.
    const QByteArray utf8 = text.toUtf8();
    // With UTF-8 text "Budi", a slice matches only when its length is 4 and its bytes equal the
    // encoded text, so no cell is decoded.
    const bool bytesCompare =
        m_encoding == ReplyEncoding::Utf8 && !text.contains(QChar::ReplacementCharacter);
    const int rows = rowCount();
    for (int r = 0; r < rows; ++r) {
        const Cell &c = at(r, column);
        if (c.length == OwnText) {
            if (m_texts[c.offset] == text)
                return r;
        } else if (bytesCompare) {
            if (c.length == utf8.size()
                && QByteArrayView(m_buffer.constData() + c.offset, c.length) == utf8)
                return r;
        } else if (cell(r, column) == text) {
            return r;
        }
    }
    return -1;
}

int RowSet::appendRow()
{
    // New cells start at offset 0 and length 0, so hasValue() is false until a cell is set.
    m_cells.resize(m_cells.size() + m_columns);
    return rowCount() - 1;
}

void RowSet::appendRow(const QStringList &values)
{
    const int row = appendRow();
    for (int c = 0; c < m_columns && c < values.size(); ++c) {
        // Empty values are left unset, so they read as missing rather than as a text of their own.
        if (!values[c].isEmpty())
            setCell(row, c, values[c]);
    }
}

std::size_t RowSet::memoryUsage() const
{
    // Counts capacities, not sizes, so reserved but unused room is included.
    std::size_t bytes = std::size_t(m_buffer.capacity()) + m_cells.capacity() * sizeof(Cell)
        + m_texts.capacity() * sizeof(QString);
    for (const QString &t : m_texts)
        bytes += std::size_t(t.capacity()) * sizeof(QChar);
    return bytes;
}

void RowSet::adoptBuffer(const QByteArray &buffer, ReplyEncoding encoding)
{
    m_buffer = buffer;
    m_encoding = encoding;
}

void RowSet::setSlice(int row, int column, std::uint32_t offset, std::uint32_t length)
{
    Cell &c = at(row, column);
    c.offset = offset;
    // The length must stay below MaxSlice: 0xFFFF would read as OwnText and the offset would be
    // taken as a text index.
    c.length = std::uint16_t(length);
}
