/*
 * Turns the branch model into the compact JSON bodies that the endpoints answer with. Every public
 * reply goes through object(), which opens a rapidjson writer on a string buffer, lets a lambda
 * add the members and returns the text. array() writes a keyed list of objects from any range,
 * including filtered views over the model's vectors. Transfer and test lists join the rows rebuilt
 * from the archive with the live rows in DevState and sort them by date, and the rankings and
 * recaps count tests per promoter from those lists. Nothing here changes the state that is passed
 * in.
 */
#include "Replies.h"

#include "SampleData.h"

#include <algorithm>
#include <ranges>
#include <span>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace devdata {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Writes the text together with its length, so a value that holds a NUL character is written whole
// instead of stopping at it.
void put(Writer &writer, const char *key, std::string_view text)
{
    writer.Key(key);
    writer.String(text.data(), rapidjson::SizeType(text.size()));
}

void put(Writer &writer, const char *key, int number)
{
    writer.Key(key);
    writer.Int(number);
}

// The client shows a transfer's or a voucher's date one day after the date it receives, so these
// dates travel as the day before the one they record: a transfer made today shows today.
void putTransferDate(Writer &writer, const std::string &date)
{
    // A date that does not parse as yyyy-mm-dd goes out unchanged. One that parses goes out a day
    // earlier, so the first of a month becomes the last day of the month before.
    const auto day = parseIsoDate(date);
    put(writer, "Tanggal", day ? isoDate(*day - std::chrono::days(1)) : date);
}

// Builds one top-level JSON object: `members` gets the writer between StartObject and EndObject
// and adds the keys. The buffer is copied out with its size, so embedded NULs survive.
template <class Members> std::string object(Members members)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    members(writer);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// key: [ {members(item)} for every item ]
template <class Range, class Members>
void array(Writer &writer, const char *key, Range &&items, Members members)
{
    writer.Key(key);
    writer.StartArray();
    // Items are read by const reference, so a filter view over the model's vectors is walked in
    // place. An empty range still writes the key, with an empty array.
    for (const auto &item : items) {
        writer.StartObject();
        members(writer, item);
        writer.EndObject();
    }
    writer.EndArray();
}

// The branch balance, the promoter balance and the DtVoucher entry all use this, so all three
// report their totals under the same two keys.
void putTotals(Writer &writer, const DevState &state, std::string_view holder)
{
    put(writer, "totalV", heldVouchers(state, holder, VoucherKind::Paid));
    put(writer, "totalF", heldVouchers(state, holder, VoucherKind::Free));
}

void putTransfer(Writer &writer, const Transfer &transfer)
{
    // The keys go out in this order. Tanggal goes through putTransferDate, so it is one day
    // earlier than the stored tanggal.
    put(writer, "KodeID", transfer.kodeId);
    putTransferDate(writer, transfer.tanggal);
    put(writer, "CabID", transfer.cabId);
    put(writer, "ProID", transfer.proId);
    put(writer, "Dispos", transfer.dispos);
    put(writer, "Ket", transfer.ket);
    put(writer, "Jumlah", transfer.jumlah);
    put(writer, "JmlFree", transfer.jmlFree);
    put(writer, "SaldoJ", transfer.saldoJ);
    put(writer, "SaldoF", transfer.saldoF);
}

void putTest(Writer &writer, const TestResult &test)
{
    put(writer, "KodeID", test.kodeId);
    put(writer, "Nama", test.nama);
    put(writer, "Instansi", test.instansi);
    put(writer, "Phone", test.phone);
    put(writer, "Email", test.email);
    put(writer, "KetHasil", test.ketHasil);
    // StaBayar is the only boolean of a test row. testsPerPromoter counts true as paid and false
    // as free.
    writer.Key("StaBayar");
    writer.Bool(test.staBayar);
    put(writer, "VoucherID", test.voucherId);
    put(writer, "TglLahir", test.tglLahir);
}

// `archived` and the live rows of a branch (or of one of its promoters) in the period, in the
// order of their dates.
template <class Row>
std::vector<Row> withLive(std::vector<Row> archived, const std::vector<Row> &live,
    std::string_view branch, const Period &period, std::string_view promoter)
{
    // The promoter filter applies only when a code is given. An empty code keeps every live row of
    // the branch in the period.
    for (const Row &row : live) {
        if (row.cabId == branch && (promoter.empty() || row.proId == promoter)
            && period.contains(row.tanggal))
            archived.push_back(row);
    }
    // The archived rows sit first in the vector and the sort is stable, so on an equal date the
    // archive rows stay ahead of the live ones, each group in its own order. Dates in yyyy-mm-dd
    // order the same way as text and as days.
    std::ranges::stable_sort(archived, {}, &Row::tanggal);
    return archived;
}

std::vector<Transfer> transfersIn(const DevState &state, std::string_view branch,
    const Period &period, std::string_view promoter = {})
{
    // The archive is asked with the same branch, period and promoter that withLive applies to the
    // live rows, so both halves cover the same slice.
    return withLive(archivedTransfers(state, branch, period, promoter), state.transfers, branch,
        period, promoter);
}

std::vector<TestResult> testsIn(const DevState &state, std::string_view branch,
    const Period &period, std::string_view promoter = {})
{
    return withLive(
        archivedTests(state, branch, period, promoter), state.tests, branch, period, promoter);
}

// Each test becomes one object under data, with putTest's keys.
std::string testsReply(const std::vector<TestResult> &tests)
{
    return object([&](Writer &writer) { array(writer, "data", tests, putTest); });
}

// Test counts of one promoter, split by StaBayar.
struct Tally
{
    int paid = 0;
    int free = 0;
};

using Tallies = std::map<std::string, Tally, std::less<>>;

// Keyed by proId. A promoter with no tests gets no entry at all, and testRecapReply turns that
// into null counts. Example: three tests of one promoter with StaBayar true, false, true give paid
// 2 and free 1.
Tallies testsPerPromoter(const std::vector<TestResult> &tests)
{
    Tallies tallies;
    for (const auto &test : tests) {
        auto &tally = tallies[test.proId];
        ++(test.staBayar ? tally.paid : tally.free);
    }
    return tallies;
}

// kodeId and nama view strings held by the state's promoters or branches, so a Rank is valid only
// while that state is unchanged. ke stays 0 for branch ranks.
struct Rank
{
    std::string_view kodeId;
    std::string_view nama;
    int jml = 0;
    int ke = 0;
};

// The ten highest counts; equal counts keep their order.
std::vector<Rank> topTen(std::vector<Rank> ranks)
{
    // Sorts by jml from high to low. Example: counts 5, 9, 5 come out as 9, 5, 5, with the first 5
    // still ahead of the second. A list of fewer than ten is kept whole.
    std::ranges::stable_sort(ranks, std::greater {}, &Rank::jml);
    ranks.resize(std::min<std::size_t>(ranks.size(), 10));
    return ranks;
}

// Rankings count every test ever taken, the archived ones too; "Ke" is how many of them were free.
std::vector<Rank> promoterRanks(const DevState &state, std::string_view branch = {})
{
    // Only live tests are tallied here. The archived part comes from each promoter's archivedTests
    // and archivedFree counters, not from rebuilding archive rows. Example: archivedTests 30,
    // archivedFree 4 and live tests of 3 paid and 2 free give jml 35 and ke 6.
    const auto tallies = testsPerPromoter(state.tests);
    std::vector<Rank> ranks;
    for (const auto &promoter : state.promoters) {
        // An empty branch ranks the promoters of every branch.
        if (!branch.empty() && promoter.branch != branch)
            continue;
        const auto found = tallies.find(promoter.kodeId);
        const Tally tally = found == tallies.end() ? Tally {} : found->second;
        ranks.push_back({ promoter.kodeId, promoter.nama,
            promoter.archivedTests + tally.paid + tally.free, promoter.archivedFree + tally.free });
    }
    return topTen(std::move(ranks));
}

std::vector<Rank> branchRanks(const DevState &state)
{
    std::vector<Rank> ranks;
    for (const auto &branch : state.branches) {
        // Counts the live tests whose cabId is the branch code and adds the branch's
        // archivedTests. ke is left at 0.
        const auto tests = std::ranges::count(state.tests, branch.kode, &TestResult::cabId);
        ranks.push_back({ branch.kode, branch.nama, branch.archivedTests + int(tests) });
    }
    return topTen(std::move(ranks));
}

// Lists the regions whose parent equals `parent`. Provinces are asked with an empty parent and
// cities with a province id, so a province id that no city has gives an empty data array.
std::string regionsReply(const std::vector<Region> &regions, std::string_view parent)
{
    return object([&](Writer &writer) {
        array(writer, "data", regions | std::views::filter([&](const Region &region) {
            return region.parent == parent;
        }),
            [](Writer &writer, const Region &region) {
                put(writer, "Id", region.id);
                put(writer, "Nama", region.nama);
            });
    });
}

void putRank(Writer &writer, const Rank &rank)
{
    put(writer, "KodeID", rank.kodeId);
    put(writer, "Nama", rank.nama);
    put(writer, "Jml", rank.jml);
}

} // namespace

// Used for plain acknowledgements and also for refusals, such as the NO answer that topTenReply
// gives for an unknown branch.
std::string statusReply(const char *key, std::string_view word)
{
    return object([&](Writer &writer) { put(writer, key, word); });
}

std::string loginReply(const DevState &state, std::string_view userId, std::string_view password)
{
    // The data object is always written. It stays empty when the user is unknown or the password
    // differs in any byte, and that empty object is how a failed login shows.
    const auto *user = findUser(state, userId);
    return object([&](Writer &writer) {
        writer.Key("data");
        writer.StartObject();
        if (user && user->password == password) {
            put(writer, "Userid", user->userId);
            put(writer, "Passid", user->password);
            put(writer, "Nama", user->nama);
            put(writer, "Promid", user->branch);
            put(writer, "Bagian", user->bagian);
            put(writer, "Status", user->status);
        }
        writer.EndObject();
    });
}

std::string promotersReply(const DevState &state, std::string_view branch)
{
    return object([&](Writer &writer) {
        // One object per promoter of the branch, in model order. Each object has one member for
        // each entry of promoterFields, named and ordered as that table has them.
        array(writer, "data", state.promoters | std::views::filter([&](const Promoter &promoter) {
            return promoter.branch == branch;
        }),
            [](Writer &writer, const Promoter &promoter) {
                for (const auto &[member, field, editable] : promoterFields)
                    put(writer, member, promoter.*field);
            });
    });
}

std::string branchBalanceReply(const DevState &state, std::string_view branch)
{
    const auto *found = findBranch(state, branch);
    return object([&](Writer &writer) {
        // A span of one or zero elements makes data a one-item list for a known branch and an
        // empty list otherwise. The totals are written in both cases.
        array(writer, "data", std::span(found, found ? 1 : 0), [](Writer &writer, const Branch &b) {
            put(writer, "Nama", b.nama);
            put(writer, "Pemilik", b.pemilik);
        });
        putTotals(writer, state, branch);
    });
}

std::string promoterBalanceReply(const DevState &state, std::string_view promoter)
{
    return object([&](Writer &writer) { putTotals(writer, state, promoter); });
}

std::string provincesReply(const DevState &state)
{
    // The province list uses the empty-parent case of regionsReply.
    return regionsReply(state.provinces, {});
}

std::string citiesReply(const DevState &state, std::string_view province)
{
    return regionsReply(state.cities, province);
}

std::string topTenReply(const DevState &state, std::string_view branch)
{
    // Only the existence of the branch is checked. Both lists rank across the whole model: dataPro
    // covers the promoters of every branch, and dataCab covers every branch.
    if (!findBranch(state, branch))
        return statusReply("Pesan", "NO");
    return object([&](Writer &writer) {
        put(writer, "Pesan", statusOk);
        array(writer, "dataPro", promoterRanks(state), putRank);
        array(writer, "dataCab", branchRanks(state), putRank);
    });
}

std::string branchTopTenReply(const DevState &state, std::string_view branch)
{
    // An unknown branch gives an empty dataRes list rather than the NO answer of topTenReply. A
    // known branch ranks only its own promoters.
    const auto ranks =
        findBranch(state, branch) ? promoterRanks(state, branch) : std::vector<Rank> {};
    return object([&](Writer &writer) {
        array(writer, "dataRes", ranks, [](Writer &writer, const Rank &rank) {
            putRank(writer, rank);
            // Ke is archivedFree plus the live free tests, as promoterRanks adds them.
            put(writer, "Ke", rank.ke);
        });
    });
}

std::string heldVouchersReply(const DevState &state, std::string_view holder)
{
    // Returns a lazy view over state.vouchers. The inner lambda copies holder and kind, so each
    // view still works after held has returned.
    const auto held = [&](VoucherKind kind) {
        return state.vouchers | std::views::filter([=](const Voucher &voucher) {
            return isHeldBy(voucher, holder, kind);
        });
    };
    const auto putVoucher = [](Writer &writer, const Voucher &voucher) {
        // A voucher's date goes out one day earlier, like a transfer's.
        putTransferDate(writer, voucher.tanggal);
        put(writer, "VoucherID", voucher.id);
    };
    return object([&](Writer &writer) {
        // Free vouchers are listed before paid ones, each in the order of state.vouchers.
        array(writer, "DataF", held(VoucherKind::Free), putVoucher);
        array(writer, "DataV", held(VoucherKind::Paid), putVoucher);
    });
}

std::string promoterTransfersReply(
    const DevState &state, std::string_view promoter, const Period &period)
{
    // DtPro holds the promoter when it is known and is empty otherwise. DtVoucher is always one
    // entry, with the totals of the code that was asked for.
    const auto *found = findPromoter(state, promoter);
    return object([&](Writer &writer) {
        array(writer, "DtPro", std::span(found, found ? 1 : 0),
            [](Writer &writer, const Promoter &p) {
                put(writer, "KodeID", p.kodeId);
                put(writer, "Nama", p.nama);
                put(writer, "Area", p.area);
            });
        array(writer, "DtVoucher", std::views::single(promoter),
            [&](Writer &writer, std::string_view holder) { putTotals(writer, state, holder); });
        // The promoter's own branch scopes the search. An unknown promoter is looked up under an
        // empty branch code.
        array(writer, "data", transfersIn(state, found ? found->branch : "", period, promoter),
            putTransfer);
    });
}

std::string branchTransfersReply(
    const DevState &state, std::string_view branch, const Period &period)
{
    return object([&](Writer &writer) {
        array(writer, "data", transfersIn(state, branch, period), putTransfer);
    });
}

// One row per disposition and promoter: the amounts summed, the balances after the last transfer.
std::string transferRecapReply(const DevState &state, std::string_view branch, const Period &period)
{
    // Rows are found by a linear search on (dispos, proId), so the recap keeps the order in which
    // each pair first appears in the date-sorted list. Example: Sekolah with P0001, jumlah 3 on
    // one day and 5 later, makes one row with jumlah 8 and the saldo values of the later transfer.
    std::vector<Transfer> rows;
    for (const auto &transfer : transfersIn(state, branch, period)) {
        const auto row = std::ranges::find_if(rows, [&](const Transfer &r) {
            return r.dispos == transfer.dispos && r.proId == transfer.proId;
        });
        if (row == rows.end()) {
            rows.push_back(transfer);
            continue;
        }
        // Ket is overwritten along with the balances, so each row shows the remark of the pair's
        // last transfer.
        row->ket = transfer.ket;
        row->jumlah += transfer.jumlah;
        row->jmlFree += transfer.jmlFree;
        row->saldoJ = transfer.saldoJ;
        row->saldoF = transfer.saldoF;
    }
    return object([&](Writer &writer) {
        array(writer, "data", rows, [](Writer &writer, const Transfer &row) {
            put(writer, "Dispos", row.dispos);
            put(writer, "ProID", row.proId);
            put(writer, "Ket", row.ket);
            put(writer, "Jumlah", row.jumlah);
            put(writer, "JmlFree", row.jmlFree);
            put(writer, "SaldoJ", row.saldoJ);
            put(writer, "SaldoF", row.saldoF);
        });
    });
}

std::string promoterKeyReply(const DevState &state, std::string_view promoter)
{
    const auto *found = findPromoter(state, promoter);
    // An unknown promoter gets an empty Data text, not an error.
    return object([&](Writer &writer) { put(writer, "Data", found ? found->key : std::string()); });
}

std::string promoterTestsReply(
    const DevState &state, std::string_view promoter, const Period &period)
{
    const auto *found = findPromoter(state, promoter);
    // As in promoterTransfersReply, an unknown promoter is looked up under an empty branch code.
    return testsReply(testsIn(state, found ? found->branch : "", period, promoter));
}

std::string branchTestsReply(const DevState &state, std::string_view branch, const Period &period)
{
    return testsReply(testsIn(state, branch, period));
}

// Every promoter of the branch; one without tests in the period has null counts.
std::string testRecapReply(const DevState &state, std::string_view branch, const Period &period)
{
    // The tallies cover only the period's tests, while the rows come from every promoter of the
    // branch, in model order.
    const auto tallies = testsPerPromoter(testsIn(state, branch, period));
    return object([&](Writer &writer) {
        array(writer, "data", state.promoters | std::views::filter([&](const Promoter &promoter) {
            return promoter.branch == branch;
        }),
            [&](Writer &writer, const Promoter &promoter) {
                put(writer, "CabID", promoter.branch);
                put(writer, "KodeID", promoter.kodeId);
                put(writer, "Nama", promoter.nama);
                const auto tally = tallies.find(promoter.kodeId);
                if (tally == tallies.end()) {
                    writer.Key("Jml");
                    writer.Null();
                    writer.Key("JFree");
                    writer.Null();
                } else {
                    // Jml is the paid count and JFree the free count, so a promoter's total tests
                    // in the period is their sum.
                    put(writer, "Jml", tally->second.paid);
                    put(writer, "JFree", tally->second.free);
                }
            });
    });
}

} // namespace devdata
