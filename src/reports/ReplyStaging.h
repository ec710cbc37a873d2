#pragma once

#include "api/Replies.h"
#include "net/Errors.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <optional>
#include <vector>

class StagingConnection;

// How one report turns the elements of its reply into rows of its staging table: which reply key
// fills which columns, and how its text is converted on the way.
struct KeyMapping
{
    enum class Conversion
    {
        // The text as it came; the column converts it to its type and refuses what it cannot hold.
        Text,
        // A transfer date, staged one day after the server's date (transferDate()).
        TransferDate,
        // A birth date, staged as the age text "33 Th-9Bl"; texts that stand for no date, and a
        // birth after today, leave the column empty.
        Age,
        // A number that may be null: JSON null or the text "null" leaves the column at its default.
        NullIsDefault,
    };

    int key; // the reader's column of the reply key
    QStringList columns; // the staging columns it fills
    Conversion conversion = Conversion::Text;
};

struct StagingPlan
{
    QString table;
    // Reads the reply; the keys' indices are its columns.
    api::ListResult (*read)(QByteArray reply);
    std::vector<KeyMapping> keys;

    // Every column the plan fills, each once.
    QStringList columns() const;
};

struct StagingOutcome
{
    int staged = 0;
    // Why the staging stopped before the end of the reply: a reply of another shape, a value its
    // column cannot take, a row the table refuses. The rows staged before it stay.
    std::optional<KorvanError> failure;
};

// Stages the elements of `reply` into the plan's table in one transaction, in their order; a key
// an element lacks leaves its columns empty (or at their default). `today` is the day ages are
// taken at. Throws DatabaseError when the table cannot be written at all (missing table, failed
// commit), and stages nothing and throws JsonError (throwIfUnreadable) for a reply that cannot be
// read: an unreadable reply is no empty period.
StagingOutcome stageReply(
    StagingConnection &connection, const StagingPlan &plan, QByteArray reply, QDate today);

// Throws "the server's data could not be read" with the reason when `error` says the reply is not
// JSON (not JSON at all, broken off, or a token that cannot be read).
void throwIfUnreadable(const std::optional<KorvanError> &error);

// The age text of a "TglLahir" text on `today`: empty for the texts that stand for no birth date
// ("", "0000-00-00", "1111-11-11", "1899-12-30", anything starting with "7") and for a birth after
// today. Throws DateError for any other text that is not a date.
QString ageText(const QString &birthDate, QDate today);
