/*
 * Turns a list reply into rows of a staging table, following a StagingPlan. stageReply reads the
 * reply with the plan's reader and refuses an unreadable one. For each element, it runs every
 * mapping whose key has a value through stageValue, which converts the text by its Conversion and
 * writes it to the mapping's columns on a RowStager. post ends each row and commit ends the batch.
 * A failure part-way through is kept in the outcome, not thrown.
 */
#include "reports/ReplyStaging.h"

#include "net/WireDates.h"
#include "reports/Umur.h"
#include "reports/staging/RowStager.h"

namespace {

using Conversion = KeyMapping::Conversion;

bool standsForNoBirthDate(const QString &text)
{
    return text.isEmpty() || text.startsWith(u'7') || text == QLatin1StringView("0000-00-00")
        || text == QLatin1StringView("1111-11-11") || text == QLatin1StringView("1899-12-30");
}

void stageValue(RowStager &stager, const KeyMapping &mapping, const QString &text, QDate today)
{
    switch (mapping.conversion) {
    case Conversion::Text:
        for (const QString &column : mapping.columns)
            stager.setText(column, text);
        return;
    case Conversion::TransferDate: {
        const QDateTime shifted = transferDate(QStringView(text));
        for (const QString &column : mapping.columns)
            stager.setDateTime(column, shifted);
        return;
    }
    case Conversion::Age:
        // ageText returns empty text for a date that stands for none or for a birth after today,
        // and then no column is written.
        if (const QString age = ageText(text, today); !age.isEmpty()) {
            for (const QString &column : mapping.columns)
                stager.setText(column, age);
        }
        return;
    case Conversion::NullIsDefault:
        // The literal text "null" is skipped, so the column keeps its default.
        if (text != QLatin1StringView("null")) {
            for (const QString &column : mapping.columns)
                stager.setText(column, text);
        }
        return;
    }
}

} // namespace

QStringList StagingPlan::columns() const
{
    // Columns are kept in the order they first appear, with duplicates dropped: mappings filling
    // {A,B} and {B,C} give A, B, C.
    QStringList all;
    for (const KeyMapping &mapping : keys) {
        for (const QString &column : mapping.columns) {
            if (!all.contains(column))
                all << column;
        }
    }
    return all;
}

QString ageText(const QString &birthDate, QDate today)
{
    if (standsForNoBirthDate(birthDate))
        return {};
    // umur yields nothing for a birth after today, which gives empty text.
    const std::optional<Umur> age = umur(wireToDateTime(birthDate).date(), today);
    return age ? umurText(*age) : QString();
}

void throwIfUnreadable(const std::optional<KorvanError> &error)
{
    // Only JsonError is raised here; other reader errors pass back to the caller as data.
    if (error && error->className() == QLatin1StringView("JsonError"))
        throw JsonError(QStringLiteral("Data dari server tidak dapat dibaca: ") + error->message());
}

StagingOutcome stageReply(
    StagingConnection &connection, const StagingPlan &plan, QByteArray reply, QDate today)
{
    const api::ListResult list = plan.read(std::move(reply));
    throwIfUnreadable(list.error);

    RowStager stager(connection, plan.table, plan.columns());
    StagingOutcome outcome;
    try {
        for (int row = 0; row < list.rows.rowCount(); ++row) {
            for (const KeyMapping &mapping : plan.keys) {
                // A key without a value writes nothing, so its columns stay empty or at their
                // default.
                if (list.rows.hasValue(row, mapping.key))
                    stageValue(stager, mapping, list.rows.cell(row, mapping.key), today);
            }
            // post comes before the count, so a row whose post throws is not counted as staged.
            stager.post();
            ++outcome.staged;
        }
    } catch (const KorvanError &e) {
        outcome.failure = e;
    }
    // The commit also runs after a caught failure, so the rows posted before it are kept.
    stager.commit();
    // A staging failure takes precedence; the reader's own error is reported only when staging ran
    // to the end.
    if (!outcome.failure)
        outcome.failure = list.error;
    return outcome;
}
