#pragma once

#include "net/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Text rows read from one reply. A cell is a slice of the reply buffer, decoded only when it is
// asked for, or a text of its own (a converted or edited value); big lists therefore cost little
// more than the reply itself. Rows and columns count from 0.
class RowSet
{
public:
    explicit RowSet(int columnCount = 0);

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_columns ? int(m_cells.size() / m_columns) : 0; }

    QString cell(int row, int column) const;
    // The cell's bytes while it is a slice, or an empty view when it holds a text of its own.
    QByteArrayView rawCell(int row, int column) const;
    bool ownsText(int row, int column) const { return at(row, column).length == OwnText; }
    // False while the reply had no member for the cell (an empty text counts as a value: its
    // slice never starts at offset 0, where the reply's opening brace stands).
    bool hasValue(int row, int column) const
    {
        const Cell &c = at(row, column);
        return c.offset != 0 || c.length != 0;
    }
    void setCell(int row, int column, const QString &text);
    // The first row whose `column` holds exactly `text`, or -1. One pass over the raw bytes, so
    // it stays quick for the biggest lists.
    int findRow(int column, const QString &text) const;

    int appendRow();
    void appendRow(const QStringList &values);

    // Heap bytes held for the rows (shared buffer included), for the benchmarks.
    std::size_t memoryUsage() const;

    // For the reply reader: cells refer into this buffer. A slice is shorter than MaxSlice;
    // a longer value is kept as a text of its own.
    static constexpr std::uint32_t MaxSlice = 0xFFFF;
    // Bytes a cell takes.
    static constexpr std::size_t CellSize = 6;
    void adoptBuffer(const QByteArray &buffer, ReplyEncoding encoding);
    void setSlice(int row, int column, std::uint32_t offset, std::uint32_t length);
    void reserveRows(int rows) { m_cells.reserve(std::size_t(rows) * m_columns); }
    // Gives back reserved room when a quarter or more of it went unused; less is not worth a
    // copy of the cells.
    void squeeze()
    {
        if (m_cells.size() < m_cells.capacity() - m_cells.capacity() / 4)
            m_cells.shrink_to_fit();
    }

private:
    static constexpr std::uint16_t OwnText = 0xFFFF;

    // Six bytes a cell: big lists hold over a million of them.
#pragma pack(push, 2)
    struct Cell
    {
        std::uint32_t offset = 0; // into the buffer, or index into m_texts when length is OwnText
        std::uint16_t length = 0;
    };
#pragma pack(pop)
    static_assert(sizeof(Cell) == CellSize);

    const Cell &at(int row, int column) const
    {
        return m_cells[std::size_t(row) * m_columns + column];
    }
    Cell &at(int row, int column)
    {
        return m_cells[std::size_t(row) * m_columns + column];
    }

    int m_columns;
    QByteArray m_buffer;
    ReplyEncoding m_encoding = ReplyEncoding::Utf8;
    std::vector<Cell> m_cells;
    std::vector<QString> m_texts;
};
