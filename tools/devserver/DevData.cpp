/*
 * Operations on the development server's in-memory model: lookups by code over the DevState
 * vectors, yyyy-mm-dd date text, promoter edits driven by the promoterFields table, and voucher
 * transfers from a branch to one of its promoters. Lookups return pointers into the vectors, valid
 * only until that vector changes. A voucher belongs to whoever its holder string names: a branch
 * code, a promoter code, or nobody when empty. transferVouchers checks the promoter, amounts and
 * stock before touching anything, so a refused order leaves the state unchanged.
 */
#include "DevData.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>

namespace devdata {

// Entries are in reply order; KodeID, Status, Sub, Aktif and Masa are not editable, so an edit
// cannot rename a promoter or change its standing.
const std::array<PromoterField, 14> promoterFields { {
    { "KodeID", &Promoter::kodeId, false },
    { "Nama", &Promoter::nama, true },
    { "Area", &Promoter::area, true },
    { "Pemilik", &Promoter::pemilik, true },
    { "Phone", &Promoter::phone, true },
    { "Email", &Promoter::email, true },
    { "Lembaga", &Promoter::lembaga, true },
    { "Propinsi", &Promoter::propinsi, true },
    { "Status", &Promoter::status, false },
    { "Sub", &Promoter::sub, false },
    { "Aktif", &Promoter::aktif, false },
    { "Masa", &Promoter::masa, false },
    { "Kelamin", &Promoter::kelamin, true },
    { "TglLahir", &Promoter::tglLahir, true },
} };

namespace {

// Returns a pointer to the first element whose projected member equals key, or nullptr; the
// pointer is const only when the range is.
template <class Range, class Projection>
auto *findBy(Range &range, std::string_view key, Projection projection)
{
    auto it = std::ranges::find(range, key, projection);
    return it == std::ranges::end(range) ? nullptr : &*it;
}

// Amounts are whole, non-negative and small enough for an int.
std::optional<int> parseAmount(std::string_view text)
{
    // At most nine digits keeps the value under 1,000,000,000, so from_chars cannot overflow an
    // int; empty text, signs and spaces fail, and "0000000005" fails on length alone.
    int value = 0;
    if (text.empty() || text.size() > 9
        || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "--" empties any member, but "1899/12/30" is treated as no date only for TglLahir.
std::string storedValue(std::string_view member, std::string_view wire)
{
    if (wire == "--" || (member == "TglLahir" && wire == "1899/12/30"))
        return {};
    return std::string(wire);
}

} // namespace

bool Period::contains(std::string_view date) const
{
    // Only the first ten characters count, so a timestamp with a time part is judged by its day;
    // text order matches date order because the fields are fixed width and zero-padded.
    const auto day = date.substr(0, 10);
    return from <= day && day <= to;
}

std::string isoDate(std::chrono::sys_days day)
{
    const std::chrono::year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
        unsigned(ymd.day()));
    return text;
}

std::optional<std::chrono::sys_days> parseIsoDate(std::string_view text)
{
    // The shape is checked first so number reads only digits; date.ok then rejects impossible
    // dates such as month 13 or day 31 in a 30-day month.
    constexpr std::string_view shape = "dddd-dd-dd";
    if (text.size() != shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool fits = shape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == shape[i];
        if (!fits)
            return std::nullopt;
    }
    const auto number = [&](std::size_t pos, std::size_t len) {
        unsigned value = 0;
        for (const char c : text.substr(pos, len))
            value = value * 10 + unsigned(c - '0');
        return value;
    };
    const std::chrono::year_month_day date { std::chrono::year(int(number(0, 4))),
        std::chrono::month(number(5, 2)), std::chrono::day(number(8, 2)) };
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date);
}

std::chrono::sys_days localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // tm counts years from 1900 and months from zero, hence the adjustments below.
    localtime_r(&now, &local);
    return std::chrono::year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday;
}

const User *findUser(const DevState &state, std::string_view userId)
{
    return findBy(state.users, userId, &User::userId);
}

const Branch *findBranch(const DevState &state, std::string_view kode)
{
    return findBy(state.branches, kode, &Branch::kode);
}

const Promoter *findPromoter(const DevState &state, std::string_view kodeId)
{
    return findBy(state.promoters, kodeId, &Promoter::kodeId);
}

bool isHeldBy(const Voucher &voucher, std::string_view holder, VoucherKind kind)
{
    return !holder.empty() && voucher.kind == kind && voucher.holder == holder;
}

int heldVouchers(const DevState &state, std::string_view holder, VoucherKind kind)
{
    return int(std::ranges::count_if(
        state.vouchers, [&](const Voucher &voucher) { return isHeldBy(voucher, holder, kind); }));
}

bool changePassword(DevState &state, std::string_view userId, std::string_view newPassword)
{
    auto *user = findBy(state.users, userId, &User::userId);
    // An unknown user or an empty new password changes nothing and answers false.
    if (!user || newPassword.empty())
        return false;
    user->password = newPassword;
    return true;
}

bool editPromoter(DevState &state, std::string_view kodeId, const Members &members)
{
    auto *promoter = findBy(state.promoters, kodeId, &Promoter::kodeId);
    if (!promoter)
        return false;
    // Only editable members present in the request are written; other request members are ignored
    // and absent ones keep their values.
    for (const auto &[member, field, editable] : promoterFields) {
        const auto value = members.find(member);
        if (editable && value != members.end())
            promoter->*field = storedValue(member, value->second);
    }
    return true;
}

std::string transferVouchers(
    DevState &state, std::string_view branch, const TransferOrder &order, std::string_view date)
{
    const auto *promoter = findPromoter(state, order.promoter);
    if (!findBranch(state, branch) || !promoter || promoter->branch != branch)
        return "Promotor Tidak Dikenal";
    const auto paid = parseAmount(order.jumlah);
    const auto free = parseAmount(order.jmlFree);
    // Either amount may be zero, but not both; "3" and "0" passes, "0" and "0" is refused.
    if (!paid || !free || *paid + *free == 0)
        return "Jumlah Voucher Tidak Valid";
    // Stock is counted before anything moves, and the saved balances subtract from these figures:
    // 10 paid held and 3 sent leaves 7.
    const int stockPaid = heldVouchers(state, branch, VoucherKind::Paid);
    const int stockFree = heldVouchers(state, branch, VoucherKind::Free);
    if (*paid > stockPaid || *free > stockFree)
        return "Saldo Voucher Cabang Tidak Mencukupi";

    // The branch hands out its oldest vouchers first.
    int paidLeft = *paid;
    int freeLeft = *free;
    for (auto &voucher : state.vouchers) {
        // Each voucher draws on the counter for its kind; with 2 paid and 1 free ordered over
        // paid, free, paid, paid, the first three move and the last stays.
        int &left = voucher.kind == VoucherKind::Paid ? paidLeft : freeLeft;
        if (left > 0 && voucher.holder == branch) {
            voucher.holder = order.promoter;
            voucher.tanggal = date;
            --left;
        }
    }
    char kode[16];
    // Codes follow the number of transfers so far: the third transfer is TV000003.
    std::snprintf(kode, sizeof kode, "TV%06zu", state.transfers.size() + 1);
    state.transfers.push_back({ kode, std::string(date), std::string(branch), order.promoter,
        order.dispos, order.ket, *paid, *free, stockPaid - *paid, stockFree - *free });
    return std::string(statusOk);
}

} // namespace devdata
