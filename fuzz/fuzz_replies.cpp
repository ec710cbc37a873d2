/*
 * Lists every reply reader under a name and drives the replies fuzz target. Each reader parses the
 * reply with its api function, then touches every cell with touchRows and checks any dates the
 * screens later convert. replies takes the first input byte, reduces it modulo the number of
 * readers and hands the remaining bytes to that reader. Readers that return a plain value and
 * report a bad reply by throwing KorvanError are wrapped in ignoringErrors.
 */
#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "ReplyReaders.h"

#include "api/Replies.h"
#include "net/WireDates.h"

#include <cstring>

namespace fuzz {

namespace {

void touchList(const api::ListResult &list)
{
    touchRows(list.rows);
}

// Dates that a reader let through are ones the screens can shift without failing. A date that
// stops the reading stays in the last row, as the row was begun before it was read.
void expectTransferDates(const RowSet &rows, int column, bool stopped)
{
    // When reading stopped, the last row is left out: with 5 rows and stopped true, rows 0 to 3
    // are checked.
    for (int r = 0; r < rows.rowCount() - (stopped ? 1 : 0); ++r) {
        if (!rows.hasValue(r, column))
            continue;
        const QString text = rows.cell(r, column);
        expect(tryWireToDateTime(text).has_value(), "an accepted transfer date converts");
        // The text is also passed through transferDate, the conversion the screens apply.
        transferDate(QStringView(text));
    }
}

template <typename Read> void ignoringErrors(Read read)
{
    try {
        read();
    } catch (const KorvanError &) {
        // A reader that returns a plain value reports a bad reply by throwing; that is its answer.
    }
}

// The order is the selector: a reader's index is the input byte value that picks it, so inserting
// or reordering entries changes which reader every kept input reaches.
const ReplyReader readers[] = {
    { "promoters",
        [](QByteArray reply) {
            const api::ListResult list = api::readPromoters(std::move(reply));
            touchList(list);
            // Birth dates are kept as "yyyy-mm-dd" or not at all.
            for (int r = 0; r < list.rows.rowCount(); ++r) {
                const QString date = list.rows.cell(r, api::promoter::TglLahir);
                // An empty cell passes; any other text must be a valid plain date.
                expect(date.isEmpty() || plainWireDate(date).isValid(), "a birth date is plain");
            }
        } },
    { "promoter_picks",
        [](QByteArray reply) { touchList(api::readPromoterPicks(std::move(reply))); } },
    { "login",
        [](QByteArray reply) {
            const api::LoginReply login = api::readLogin(std::move(reply));
            api::grantsLogin(login);
        } },
    { "status",
        [](QByteArray reply) {
            // This reply is read with the key "Pesan", while promoter_edit_status uses lower-case
            // "pesan".
            ignoringErrors([&] { api::readStatus(std::move(reply), "Pesan"); });
        } },
    { "promoter_edit_status",
        [](QByteArray reply) {
            ignoringErrors([&] { api::readStatus(std::move(reply), "pesan"); });
        } },
    { "branch_balance", [](QByteArray reply) { api::readBranchBalance(std::move(reply)); } },
    { "promoter_balance",
        [](QByteArray reply) {
            ignoringErrors([&] { api::readPromoterBalance(std::move(reply)); });
        } },
    { "regions", [](QByteArray reply) { touchList(api::readRegions(std::move(reply))); } },
    { "top_ten",
        [](QByteArray reply) {
            const api::TopTen top = api::readTopTen(std::move(reply));
            touchRows(top.promoters);
            touchRows(top.branches);
        } },
    { "branch_top_ten",
        [](QByteArray reply) { touchList(api::readBranchTopTen(std::move(reply))); } },
    { "vouchers_held",
        [](QByteArray reply) {
            const api::HeldVouchers held = api::readVouchersHeld(std::move(reply));
            touchRows(held.free);
            touchRows(held.paid);
            // Both lists receive the one error flag of the whole reply.
            expectTransferDates(held.free, api::held::Tanggal, held.error.has_value());
            expectTransferDates(held.paid, api::held::Tanggal, held.error.has_value());
        } },
    { "transfers", [](QByteArray reply) { touchList(api::readTransfers(std::move(reply))); } },
    { "voucher_transactions",
        [](QByteArray reply) {
            const api::ListResult list = api::readVoucherTransactions(std::move(reply));
            touchList(list);
            expectTransferDates(list.rows, api::transaction::Tanggal, list.error.has_value());
        } },
    { "voucher_recap",
        [](QByteArray reply) { touchList(api::readVoucherRecap(std::move(reply))); } },
    { "test_results", [](QByteArray reply) { touchList(api::readTestResults(std::move(reply))); } },
    { "test_recap", [](QByteArray reply) { touchList(api::readTestRecap(std::move(reply))); } },
    { "promoter_key",
        [](QByteArray reply) { ignoringErrors([&] { api::readPromoterKey(std::move(reply)); }); } },
};

} // namespace

std::span<const ReplyReader> replyReaders()
{
    return readers;
}

int replyReaderIndex(const char *name)
{
    for (std::size_t i = 0; i < std::size(readers); ++i) {
        if (std::strcmp(readers[i].name, name) == 0)
            return int(i);
    }
    return -1;
}

int replies(const std::uint8_t *data, std::size_t size)
{
    // An empty input has no selector byte.
    if (size == 0)
        return 0;
    // With the 17 readers listed, a first byte of 20 picks index 20 % 17 = 3, "status".
    const ReplyReader &reader = readers[data[0] % std::size(readers)];
    reader.read(bytesOf(data + 1, size - 1));
    return 0;
}

} // namespace fuzz
