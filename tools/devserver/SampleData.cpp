/*
 * Builds a repeatable sample of the branch model and rebuilds its older archive on demand.
 * Generator, a Dice that draws from an mt19937 with a fixed seed, fills in regions, two users and
 * ten branches with their promoters. For the first promoters of each branch it delivers voucher
 * stock, replays dated transfers through transferVouchers and turns about half of the handed-out
 * vouchers into tests, then sorts all tests by date and numbers them. Archived rows are never
 * stored: archivedTransfers and archivedTests walk the requested days and rebuild each
 * promoter-day from a DayDice seeded by promoter code and day, so repeating a query gives the same
 * rows.
 */
#include "SampleData.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <string_view>

namespace devdata {
namespace {

using std::chrono::days;

struct GivenName
{
    const char *name;
    const char *kelamin;
};

constexpr GivenName givenNames[] = { { "Sité", "P" }, { "Agus", "L" }, { "Dewi", "P" },
    { "Dédé", "L" }, { "Siti", "P" }, { "Budi", "L" }, { "Rina", "P" }, { "Asep", "L" },
    { "Wulan", "P" }, { "Hendra", "L" }, { "Ratna", "P" }, { "Eko", "L" }, { "Euis", "P" },
    { "Fajar", "L" }, { "Intan", "P" }, { "Irfan", "L" }, { "Nining", "P" }, { "Joko", "L" },
    { "Yuliani", "P" }, { "Rudi", "L" }, { "Putri", "P" }, { "Teguh", "L" }, { "Fitri", "P" },
    { "Wahyu", "L" }, { "Mega", "P" }, { "Dadang", "L" }, { "Ani", "P" }, { "Bambang", "L" },
    { "Lestari", "P" }, { "Yusuf", "L" } };

constexpr const char *familyNames[] = { "Setiawan", "Hidayat", "Kurniawan", "Saputra", "Wijaya",
    "Permana", "Gunawan", "Pratama", "Hermawan", "Ramdani", "Maulana", "Suryadi", "Lubis",
    "Siregar", "Nasution", "Sudrajat", "Nugraha", "Hasibuan", "Sopyan", "Nurhayati", "Rahayu",
    "Susanti", "Handayani", "Kusumawati", "Wulandari" };
constexpr std::size_t menFamilyNames = 19; // the names after these are women's names

constexpr const char *institutions[] = { "SMA Negeri 3", "SMP Negeri 1", "SD Islam Al-Azhar",
    "Bimbel Prima Edukasi", "Yayasan Pendidikan Nusantara", "TK Tunas Harapan", "LKP Cendekia",
    "Universitas Pasundan", "SMK Bina Karya", "" };

constexpr const char *mailDomains[] = { "gmail.com", "yahoo.co.id", "mail.com" };
constexpr const char *dispositions[] = { "Sekolah", "Pameran", "Seminar", "Kantor", "Promosi" };
constexpr const char *remarks[] = { "", "Kunjungan sekolah", "Pameran pendidikan", "Stok bulan ini",
    "Tambahan voucher" };
constexpr const char *resultCodes[] = { "AU", "VI", "KI", "AV", "VK" };

struct ProvinceSeed
{
    const char *id;
    const char *nama;
};

constexpr ProvinceSeed provinceSeeds[] = { { "11", "Aceh" }, { "12", "Sumatera Utara" },
    { "13", "Sumatera Barat" }, { "31", "DKI Jakarta" }, { "32", "Jawa Barat" },
    { "33", "Jawa Tengah" }, { "34", "DI Yogyakarta" }, { "35", "Jawa Timur" }, { "36", "Banten" },
    { "51", "Bali" }, { "64", "Kalimantan Timur" }, { "73", "Sulawesi Selatan" } };

struct CitySeed
{
    const char *province;
    const char *nama;
};

constexpr CitySeed citySeeds[] = { { "11", "Banda Aceh" }, { "11", "Lhokseumawe" },
    { "12", "Medan" }, { "12", "Binjai" }, { "12", "Pematangsiantar" }, { "13", "Padang" },
    { "13", "Bukittinggi" }, { "31", "Jakarta Pusat" }, { "31", "Jakarta Selatan" },
    { "31", "Jakarta Timur" }, { "32", "Bandung" }, { "32", "Bekasi" }, { "32", "Bogor" },
    { "32", "Cimahi" }, { "32", "Cirebon" }, { "32", "Depok" }, { "32", "Garut" },
    { "32", "Sukabumi" }, { "32", "Tasikmalaya" }, { "33", "Semarang" }, { "33", "Surakarta" },
    { "33", "Pekalongan" }, { "33", "Tegal" }, { "34", "Yogyakarta" }, { "34", "Sleman" },
    { "34", "Bantul" }, { "35", "Surabaya" }, { "35", "Malang" }, { "35", "Kediri" },
    { "35", "Sidoarjo" }, { "36", "Serang" }, { "36", "Tangerang" }, { "36", "Cilegon" },
    { "51", "Denpasar" }, { "51", "Badung" }, { "64", "Samarinda" }, { "64", "Balikpapan" },
    { "73", "Makassar" }, { "73", "Parepare" } };

struct BranchSeed
{
    const char *kode;
    const char *nama;
    const char *pemilik;
    const char *home; // province most of its promoters live in
    int promoters;
};

constexpr BranchSeed otherBranches[] = {
    { "C02", "Korvan Cabang Surabaya", "Lestari Wulandari", "35", 6 },
    { "C03", "Korvan Cabang Medan", "Togar Siregar", "12", 5 },
    { "C04", "Korvan Cabang Makassar", "Andi Rahman", "73", 4 },
    { "C05", "Korvan Cabang Semarang", "Budi Santoso", "33", 3 },
    { "C06", "Korvan Cabang Yogyakarta", "Ratna Kusumawati", "34", 3 },
    { "C07", "Korvan Cabang Denpasar", "Made Wirawan", "51", 2 },
    { "C08", "Korvan Cabang Padang", "Fitri Handayani", "13", 2 },
    { "C09", "Korvan Cabang Balikpapan", "Eko Saputra", "64", 2 },
    { "C10", "Korvan Cabang Serang", "Irfan Maulana", "36", 2 },
};

// Only this many promoters per branch get a voucher history, so a huge branch stays cheap.
constexpr int historyPromoters = 40;
constexpr int historyDays = 120;
// A promoter of the history receives vouchers about every this many days.
constexpr int daysBetweenTransfers = 4;

// Spaces become dots and ASCII letters become lower case. The two-byte UTF-8 "é" becomes "e", and
// any other non-ASCII byte is dropped, so "Bé Ta" gives "be.ta".
std::string emailHandle(std::string_view name)
{
    std::string handle;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == ' ')
            handle += '.';
        else if (c < 0x80)
            handle += char(std::tolower(c));
        else if (name.substr(i, 2) == "é")
            handle += 'e', ++i;
    }
    return handle;
}

// Where the sample's random choices come from.
class Dice
{
public:
    // below(n) must return a value under n. pick relies on that to index a fixed array, and it
    // takes the array's length from its type.
    virtual ~Dice() = default;
    virtual unsigned below(std::size_t n) = 0;
    template <class T, std::size_t N> const T &pick(const T (&pool)[N]) { return pool[below(N)]; }
};

std::string formatted(const char *format, unsigned value)
{
    char text[32];
    // Formats into 32 bytes, and longer output is cut to fit.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string personName(Dice &dice, const GivenName &given)
{
    // A kelamin of "P" draws a family name from the whole list. Any other value draws only from
    // the first menFamilyNames.
    const auto choices =
        given.kelamin == std::string_view("P") ? std::size(familyNames) : menFamilyNames;
    return std::string(given.name) + ' ' + familyNames[dice.below(choices)];
}

std::string phoneNumber(Dice &dice, const char *separator)
{
    // Gives "08" followed by a two-digit number from 11 to 99, then two four-digit groups.
    // below(89) is 0 to 88, so that number never falls under 11. With "-" as separator this looks
    // like "0823-0457-1190".
    return formatted("08%02u", 11 + dice.below(89)) + separator
        + formatted("%04u", dice.below(10000)) + separator + formatted("%04u", dice.below(10000));
}

std::string emailOf(Dice &dice, std::string_view name)
{
    // The handle is followed by a number from 0 to 99 and a domain, so two people with one name
    // can still get different addresses.
    return emailHandle(name) + formatted("%u@", dice.below(100)) + dice.pick(mailDomains);
}

// A few tested people's birth dates are unknown; the others are school children and students.
std::string testedBirthDate(Dice &dice, std::chrono::sys_days taken, std::size_t serial)
{
    // The serial picks the special cases: 5, 22, 39 and so on give an empty date, and 11, 40, 69
    // and so on give all zeros. When both rules hold, the empty date wins. Any other date lies
    // 2500 to 7499 days before the test, about 7 to 20 years.
    if (serial % 17 == 5)
        return "";
    if (serial % 29 == 11)
        return "0000-00-00";
    return isoDate(taken - days(2500 + dice.below(5000)));
}

class Generator final : public Dice
{
public:
    explicit Generator(std::chrono::sys_days today)
        : m_today(today)
    {
    }

    // Takes the engine's output modulo n, so n must be above 0.
    unsigned below(std::size_t n) override { return unsigned(m_rng() % n); }

    DevState make(int promoterCount)
    {
        addRegions();
        m_state.users = {
            { "demo", "demo", "Demo Operator Cabang", "C01", "Administrasi", "Aktif" },
            { "rahmat", "rahmat", "Rahmat Hidayat", "C02", "Keuangan", "Aktif" },
        };
        int total = promoterCount;
        for (const auto &seed : otherBranches)
            total += seed.promoters;
        // The code width is the digit count of the total promoters, and at least 4. Example: 100
        // requested plus the 29 of the other branches give 129 and codes such as P0001, while
        // 100000 requested gives width 6.
        m_codeWidth = std::max(4, int(std::to_string(total).size()));
        m_state.promoters.reserve(std::size_t(total));
        // forArchivedDays reads this as the day from which history promoters stop being rebuilt
        // from the archive.
        m_state.historyFrom = day(-historyDays);
        addBranch({ "C01", "Korvan Cabang Bandung", "Hendra Gunawan", "32", promoterCount });
        for (const auto &seed : otherBranches)
            addBranch(seed);
        // Tests are added branch by branch in voucher order, so they are sorted stably by tanggal
        // first and numbered only after that, which makes the HT codes rise with the date.
        std::ranges::stable_sort(m_state.tests, {}, &TestResult::tanggal);
        for (std::size_t i = 0; i < m_state.tests.size(); ++i)
            m_state.tests[i].kodeId = formatted("HT%06u", unsigned(i + 1));
        return std::move(m_state);
    }

private:
    std::string promoterCode(std::size_t serial) const
    {
        char text[32];
        // Serial 7 at width 4 gives "P0007". The serial is the promoter's position across all
        // branches, counted from 1.
        std::snprintf(text, sizeof text, "P%0*zu", m_codeWidth, serial);
        return text;
    }

    std::string day(int offset) { return isoDate(m_today + days(offset)); }

    void addRegions()
    {
        for (const auto &[id, nama] : provinceSeeds)
            m_state.provinces.push_back({ id, nama, {} });
        for (const auto &[province, nama] : citySeeds) {
            // A city id is the province id plus a two-digit position among that province's cities
            // so far, so the third city of "32" gets "3203".
            const auto sameProvince =
                std::ranges::count(m_state.cities, std::string_view(province), &Region::parent);
            m_state.cities.push_back(
                { province + formatted("%02u", unsigned(sameProvince) + 1), nama, province });
        }
    }

    const Region &province(std::string_view id)
    {
        // Every parent in the city seeds appears in provinceSeeds, so the search always finds a
        // province.
        return *std::ranges::find(m_state.provinces, id, &Region::id);
    }

    void addBranch(const BranchSeed &seed)
    {
        // The branch's archivedTests lies between 900 and 4899.
        m_state.branches.push_back({ seed.kode, seed.nama, seed.pemilik, 900 + int(below(4000)) });
        std::vector<const Region *> homeCities;
        for (const auto &city : m_state.cities)
            if (city.parent == seed.home)
                homeCities.push_back(&city);

        const auto first = m_state.promoters.size();
        std::string parent;
        for (int i = 0; i < seed.promoters; ++i) {
            // Three promoters in four live in a city of the branch's home province and the rest
            // anywhere. Every home province in the seeds has at least one city.
            const Region &city = below(4) ? *homeCities[below(homeCities.size())]
                                          : m_state.cities[below(m_state.cities.size())];
            auto promoter = makePromoter(i, seed.kode, city);
            // A SUB promoter gets, as sub, the code of the latest PRO before it. Index 0 is always
            // PRO, so parent is already set when the first SUB comes at index 4.
            if (promoter.status == "PRO")
                parent = promoter.kodeId;
            else
                promoter.sub = parent;
            m_state.promoters.push_back(std::move(promoter));
        }
        // Only the first historyPromoters of the branch get a stored history. The rest keep
        // sampleHistory false, so the archive rebuilds rows for them on every day.
        const auto historyEnd = std::min(m_state.promoters.size(), first + historyPromoters);
        for (auto p = first; p < historyEnd; ++p)
            m_state.promoters[p].sampleHistory = true;
        runHistory(seed.kode, first, historyEnd);
    }

    Promoter makePromoter(int index, const char *branch, const Region &city)
    {
        static constexpr char keyLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        // Given names cycle by index within the branch, so a branch's 1st and 31st promoters share
        // one.
        const GivenName &given = givenNames[std::size_t(index) % std::size(givenNames)];
        Promoter p;
        p.kodeId = promoterCode(m_state.promoters.size() + 1);
        p.branch = branch;
        p.nama = personName(*this, given);
        p.area = city.nama;
        p.pemilik = personName(*this, pick(givenNames));
        p.phone = phoneNumber(*this, "-");
        p.email = emailOf(*this, p.nama);
        p.lembaga = pick(institutions);
        const Region &home = province(city.parent);
        p.propinsi = home.id + '_' + home.nama;
        // Every fifth promoter is SUB and every ninth is inactive. Those with index % 13 == 6 get
        // no birth date. masa lies 30 to 729 days ahead.
        p.status = index % 5 == 4 ? "SUB" : "PRO";
        p.aktif = index % 9 == 8 ? "0" : "1";
        p.masa = day(30 + int(below(700)));
        p.kelamin = given.kelamin;
        if (index % 13 != 6)
            p.tglLahir = day(-int(9000 + below(12000)));
        for (int i = 0; i < 6; ++i)
            p.key += keyLetters[below(std::size(keyLetters) - 1)];
        p.archivedTests = 8 + int(below(70));
        // archivedFree stays within a quarter of archivedTests: 40 tests allow 0 to 10 free.
        p.archivedFree = int(below(unsigned(p.archivedTests) / 4 + 1));
        return p;
    }

    void deliver(const std::string &branch, VoucherKind kind, int count, int offset)
    {
        const char prefix = kind == VoucherKind::Paid ? 'V' : 'F';
        for (int i = 0; i < count; ++i) {
            // The serial counts all vouchers so far, so ids stay unique across branches. For
            // example, if the fifth voucher overall is a paid one for C01, it is "VC01-000005".
            const auto serial = unsigned(m_state.vouchers.size() + 1);
            m_state.vouchers.push_back(
                { prefix + branch + formatted("-%06u", serial), branch, kind, day(offset) });
        }
    }

    // Two stock deliveries; transfers spread evenly over the months up to today and more to every
    // promoter every few days, in the order of their dates; and tests on about half of the
    // vouchers the promoters received, in the weeks after they received them.
    void runHistory(const std::string &branch, std::size_t first, std::size_t end)
    {
        const int promoters = int(end - first);
        const auto firstVoucher = m_state.vouchers.size();
        // The deliveries 120 and 60 days back each bring 60 paid and 20 free vouchers per history
        // promoter, so 40 promoters get 4800 paid and 1600 free in all.
        for (const int offset : { -historyDays, -historyDays / 2 }) {
            deliver(branch, VoucherKind::Paid, 60 * promoters, offset);
            deliver(branch, VoucherKind::Free, 20 * promoters, offset);
        }
        struct Planned
        {
            int offset;
            std::size_t receiver;
            bool recent;
        };
        std::vector<Planned> plan;
        // Every promoter receives vouchers at least once, in a shuffled order.
        std::vector<std::size_t> receivers(end - first);
        std::iota(receivers.begin(), receivers.end(), first);
        std::shuffle(receivers.begin(), receivers.end(), m_rng);
        // Random extra receivers, a fifth as many as the promoters, are added, and they may repeat
        // someone.
        for (int extra = 0; extra < promoters / 5; ++extra)
            receivers.push_back(first + below(end - first));
        // The first round spreads from day -115 toward today. With 48 receivers, entry k lands on
        // -115 + k*115/48 in integer arithmetic, so the last one is at -3.
        for (std::size_t k = 0; k < receivers.size(); ++k)
            plan.push_back({ -historyDays + 5 + int(k) * (historyDays - 5) / int(receivers.size()),
                receivers[k], false });
        // Then every promoter every few days, so that any month of the history holds a few
        // hundred transfers.
        for (std::size_t p = first; p < end; ++p) {
            // Offsets run -119, -115 and on up to -3, each with a jitter of 0 to 3 days and capped
            // at today, which gives 30 recent transfers per promoter.
            for (int offset = -historyDays + 1; offset <= 0; offset += daysBetweenTransfers)
                plan.push_back({ std::min(0, offset + int(below(daysBetweenTransfers))), p, true });
        }
        // The sort is stable, so on a shared day the first-round entries stay ahead of the recent
        // ones, and transferVouchers sees the transfers in date order.
        std::ranges::stable_sort(plan, {}, &Planned::offset);
        for (const Planned &step : plan) {
            // First-round orders ask for 1 to 12 paid and 0 to 3 free vouchers, recent ones for 1
            // to 5 and 0 to 2. The result of transferVouchers is not read.
            const TransferOrder order { m_state.promoters[step.receiver].kodeId,
                std::to_string(1 + below(step.recent ? 5 : 12)),
                std::to_string(below(step.recent ? 3 : 4)), pick(dispositions), pick(remarks) };
            transferVouchers(m_state, branch, order, day(step.offset));
        }
        const auto todayText = day(0);
        for (auto i = firstVoucher; i < m_state.vouchers.size(); ++i) {
            auto &voucher = m_state.vouchers[i];
            // Only this branch's new vouchers are scanned. Those still held by the branch are
            // skipped, and half of the others become tests.
            if (voucher.holder == branch || below(2) == 0)
                continue;
            // The test is taken 0 to 24 days after the voucher's tanggal, but never after today.
            // Comparing yyyy-mm-dd strings orders them as dates.
            const auto taken = *parseIsoDate(voucher.tanggal) + days(below(25));
            addTest(branch, voucher, std::min(isoDate(taken), todayText));
            // The test takes voucher.holder as its proId, so the holder is cleared only after
            // addTest.
            voucher.holder.clear();
        }
    }

    void addTest(const std::string &branch, const Voucher &voucher, const std::string &taken)
    {
        TestResult test;
        test.cabId = branch;
        test.proId = voucher.holder;
        test.tanggal = taken;
        test.nama = personName(*this, pick(givenNames));
        test.instansi = pick(institutions);
        test.phone = phoneNumber(*this, "");
        test.email = emailOf(*this, test.nama);
        test.ketHasil = pick(resultCodes);
        test.voucherId = voucher.id;
        test.staBayar = voucher.kind == VoucherKind::Paid;
        // The serial is the test's position before the final date sort, and it only decides the
        // empty and zero birth-date cases.
        test.tglLahir = testedBirthDate(*this, *parseIsoDate(taken), m_state.tests.size());
        m_state.tests.push_back(std::move(test));
    }

    std::chrono::sys_days m_today;
    // A fixed seed, so the same build, today and promoter count give the same state.
    std::mt19937 m_rng { 20240501 };
    DevState m_state;
    int m_codeWidth = 4;
};

// The archive reaches this far back before the sample history.
constexpr int archiveDays = 10 * 365;

// The choices of one promoter on one day: a splitmix64 stream seeded by both, cheap enough to
// start for every promoter-day of a big branch.
class DayDice final : public Dice
{
public:
    // Seeded from the hash of the promoter code mixed with the day number, so one promoter and day
    // give the same choices for the whole life of the process. std::hash is only required to agree
    // within one run.
    DayDice(std::string_view promoter, std::chrono::sys_days day)
        : m_state(std::hash<std::string_view> {}(promoter)*0x9E3779B97F4A7C15ULL
            ^ std::uint64_t(day.time_since_epoch().count()))
    {
    }

    unsigned below(std::size_t n) override { return unsigned(next() % n); }

private:
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state;
};

// Calls visit(promoter, day, dice) for every promoter-day of the period that the archive holds.
template <class Visit>
void forArchivedDays(const DevState &state, std::string_view branch, const Period &period,
    std::string_view promoter, Visit visit)
{
    // A period or historyFrom that does not parse yields no rows at all.
    const auto from = parseIsoDate(period.from);
    const auto to = parseIsoDate(period.to);
    const auto historyFrom = parseIsoDate(state.historyFrom);
    if (!from || !to || !historyFrom)
        return;
    std::vector<const Promoter *> promoters;
    // An empty promoter code visits every promoter of the branch.
    for (const Promoter &p : state.promoters) {
        if (p.branch == branch && (promoter.empty() || p.kodeId == promoter))
            promoters.push_back(&p);
    }
    // Days run from the later of period.from and archiveDays before historyFrom, up to the earlier
    // of period.to and today, so a to-date in the future is clipped.
    const auto last = std::min(*to, localToday());
    for (auto day = std::max(*from, *historyFrom - days(archiveDays)); day <= last;
         day += days(1)) {
        // Before historyFrom every promoter is rebuilt. From then on only promoters without a
        // stored history are rebuilt, since runHistory gave them no live rows.
        const bool beforeHistory = day < *historyFrom;
        for (const Promoter *p : promoters) {
            if (beforeHistory || !p->sampleHistory) {
                DayDice dice(p->kodeId, day);
                visit(*p, day, dice);
            }
        }
    }
}

// "240501" for 2024-05-01: archived codes carry their day.
std::string shortDay(const std::string &isoDay)
{
    // Expects yyyy-mm-dd, and every caller passes text made by isoDate.
    return isoDay.substr(2, 2) + isoDay.substr(5, 2) + isoDay.substr(8, 2);
}

} // namespace

DevState makeSampleState(int promoterCount, std::chrono::sys_days today)
{
    // A negative count is treated as 0, which gives a first branch with no promoters.
    return Generator(today).make(std::max(0, promoterCount));
}

std::vector<Transfer> archivedTransfers(
    const DevState &state, std::string_view branch, const Period &period, std::string_view promoter)
{
    std::vector<Transfer> rows;
    forArchivedDays(state, branch, period, promoter,
        [&](const Promoter &p, std::chrono::sys_days day, Dice &dice) {
            // 22 promoter-days in 100 get one transfer. The code, 'A' plus the short day plus the
            // promoter code, is unique per promoter and day. The balances are drawn afresh for
            // each row, not carried over from earlier rows.
            if (dice.below(100) >= 22)
                return;
            const std::string date = isoDate(day);
            rows.push_back({ 'A' + shortDay(date) + p.kodeId, date, p.branch, p.kodeId,
                dice.pick(dispositions), dice.pick(remarks), 1 + int(dice.below(8)),
                int(dice.below(4)), 200 + int(dice.below(900)), 60 + int(dice.below(300)) });
        });
    return rows;
}

std::vector<TestResult> archivedTests(
    const DevState &state, std::string_view branch, const Period &period, std::string_view promoter)
{
    std::vector<TestResult> rows;
    forArchivedDays(state, branch, period, promoter,
        [&](const Promoter &p, std::chrono::sys_days day, Dice &dice) {
            // Rolls 0 to 5 give no test, 6 to 8 give one and 9 gives two, so six, three and one
            // day in ten.
            const unsigned roll = dice.below(10);
            const int count = roll < 6 ? 0 : roll < 9 ? 1 : 2;
            const std::string date = isoDate(day);
            for (int i = 1; i <= count; ++i) {
                TestResult test;
                test.kodeId = 'H' + shortDay(date) + p.kodeId + '-' + std::to_string(i);
                test.cabId = p.branch;
                test.proId = p.kodeId;
                test.tanggal = date;
                test.nama = personName(dice, dice.pick(givenNames));
                test.instansi = dice.pick(institutions);
                test.phone = phoneNumber(dice, "");
                test.email = emailOf(dice, test.nama);
                test.ketHasil = dice.pick(resultCodes);
                // Three archived tests in four are paid. The voucher id repeats the short day, the
                // promoter code without its first character and the test's number.
                test.staBayar = dice.below(4) != 0;
                test.voucherId = (test.staBayar ? 'V' : 'F') + p.branch + "-A" + shortDay(date)
                    + p.kodeId.substr(1) + std::to_string(i);
                // A serial drawn from 0 to 999 lets the empty and zero birth dates turn up in the
                // archive too.
                test.tglLahir = testedBirthDate(dice, day, dice.below(1000));
                rows.push_back(std::move(test));
            }
        });
    return rows;
}

} // namespace devdata
