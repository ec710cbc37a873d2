#pragma once

#include "net/Errors.h"
#include "net/RowSet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// Which records of a reply a screen reads: the top-level member that holds them and the member
// name behind each column. Member names match exactly, with case; other members are ignored and a
// missing one leaves its cell empty.
//
// JSON null: every value is read through its text form, so a null in a plain text column reads as
// the text "null", the same as the string "null". A column that holds a date or an identity (a
// code, a user id, a branch) lists itself in `nullIsMissing`: there a null counts as a missing
// member, so the cell stays empty and RowSet::hasValue() is false, the row is read on, and no
// convert step sees the null.
struct TableLayout
{
    enum class Shape
    {
        Array,
        Object
    }; // Object: the member holds one record (the login)

    QByteArrayView key;
    std::vector<QByteArrayView> columns;
    Shape shape = Shape::Array;
    bool required = true;
    // Called after a column's cell is filled; may rewrite it or throw to stop the reading.
    void (*convert)(RowSet &rows, int row, int column, QByteArrayView raw) = nullptr;
    // Columns (indices into `columns`) where a JSON null counts as a missing member.
    std::vector<int> nullIsMissing = {};
};

// A reply read in one walk over its bytes. Records come out as rows; top-level members as text.
// When the walk fails half-way the rows handed over so far stay, and error() says why, so that a
// list can keep them and write its diagnostic line.
class Reply
{
public:
    RowSet &table(std::size_t index) { return m_tables[index]; }
    const RowSet &table(std::size_t index) const { return m_tables[index]; }
    // Whether the reply held the member of table `index` (an empty array counts).
    bool hasTable(std::size_t index) const { return m_seen[index]; }

    // Text form of a top-level member that was asked for: a string's characters, a number as
    // written, "true"/"false", "null", a nested value as compact JSON.
    std::optional<QString> member(QByteArrayView key) const;
    // The same, but a missing member is an error.
    QString requireMember(QByteArrayView key) const;

    const std::optional<KorvanError> &error() const { return m_error; }
    void throwIfFailed() const;

private:
    friend class ReplyWalker;
    friend Reply readReply(
        QByteArray, std::span<const TableLayout>, std::span<const QByteArrayView>);
    std::vector<RowSet> m_tables;
    std::vector<bool> m_seen;
    std::vector<std::pair<QByteArray, QString>> m_members;
    std::optional<KorvanError> m_error;
};

// The error for a reply that lacks a member the screen needs.
ReplyError missingMember(QByteArrayView key);

// Reads `bytes` (taken over and parsed in place) for the given tables and top-level members.
Reply readReply(QByteArray bytes, std::span<const TableLayout> tables,
    std::span<const QByteArrayView> members = {});
