#include "SampleData.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <random>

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

class Generator
{
public:
    explicit Generator(std::chrono::sys_days today)
        : m_today(today)
    {
    }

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
        m_codeWidth = std::max(4, int(std::to_string(total).size()));
        m_state.promoters.reserve(std::size_t(total));
        addBranch({ "C01", "Korvan Cabang Bandung", "Hendra Gunawan", "32", promoterCount });
        for (const auto &seed : otherBranches)
            addBranch(seed);
        std::ranges::stable_sort(m_state.tests, {}, &TestResult::tanggal);
        for (std::size_t i = 0; i < m_state.tests.size(); ++i)
            m_state.tests[i].kodeId = number("HT%06u", unsigned(i + 1));
        return std::move(m_state);
    }

private:
    unsigned below(std::size_t n) { return unsigned(m_rng() % n); }

    template <class T, std::size_t N> const T &pick(const T (&pool)[N]) { return pool[below(N)]; }

    std::string number(const char *format, unsigned value)
    {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    std::string promoterCode(std::size_t serial) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "P%0*zu", m_codeWidth, serial);
        return text;
    }

    std::string personName(const GivenName &given)
    {
        const auto choices =
            given.kelamin == std::string_view("P") ? std::size(familyNames) : menFamilyNames;
        return std::string(given.name) + ' ' + familyNames[below(choices)];
    }

    std::string phone(const char *separator)
    {
        return number("08%02u", 11 + below(89)) + separator + number("%04u", below(10000))
            + separator + number("%04u", below(10000));
    }

    std::string email(std::string_view name)
    {
        return emailHandle(name) + number("%u@", below(100)) + pick(mailDomains);
    }

    std::string day(int offset) { return isoDate(m_today + days(offset)); }

    void addRegions()
    {
        for (const auto &[id, nama] : provinceSeeds)
            m_state.provinces.push_back({ id, nama, {} });
        for (const auto &[province, nama] : citySeeds) {
            const auto sameProvince =
                std::ranges::count(m_state.cities, std::string_view(province), &Region::parent);
            m_state.cities.push_back(
                { province + number("%02u", unsigned(sameProvince) + 1), nama, province });
        }
    }

    const Region &province(std::string_view id)
    {
        return *std::ranges::find(m_state.provinces, id, &Region::id);
    }

    void addBranch(const BranchSeed &seed)
    {
        m_state.branches.push_back({ seed.kode, seed.nama, seed.pemilik, 900 + int(below(4000)) });
        std::vector<const Region *> homeCities;
        for (const auto &city : m_state.cities)
            if (city.parent == seed.home)
                homeCities.push_back(&city);

        const auto first = m_state.promoters.size();
        std::string parent;
        for (int i = 0; i < seed.promoters; ++i) {
            const Region &city = below(4) ? *homeCities[below(homeCities.size())]
                                          : m_state.cities[below(m_state.cities.size())];
            auto promoter = makePromoter(i, seed.kode, city);
            if (promoter.status == "PRO")
                parent = promoter.kodeId;
            else
                promoter.sub = parent;
            m_state.promoters.push_back(std::move(promoter));
        }
        const auto historyEnd = std::min(m_state.promoters.size(), first + historyPromoters);
        runHistory(seed.kode, first, historyEnd);
    }

    Promoter makePromoter(int index, const char *branch, const Region &city)
    {
        static constexpr char keyLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        const GivenName &given = givenNames[std::size_t(index) % std::size(givenNames)];
        Promoter p;
        p.kodeId = promoterCode(m_state.promoters.size() + 1);
        p.branch = branch;
        p.nama = personName(given);
        p.area = city.nama;
        p.pemilik = personName(pick(givenNames));
        p.phone = phone("-");
        p.email = email(p.nama);
        p.lembaga = pick(institutions);
        const Region &home = province(city.parent);
        p.propinsi = home.id + '_' + home.nama;
        p.status = index % 5 == 4 ? "SUB" : "PRO";
        p.aktif = index % 9 == 8 ? "0" : "1";
        p.masa = day(30 + int(below(700)));
        p.kelamin = given.kelamin;
        if (index % 13 != 6)
            p.tglLahir = day(-int(9000 + below(12000)));
        for (int i = 0; i < 6; ++i)
            p.key += keyLetters[below(std::size(keyLetters) - 1)];
        p.archivedTests = 8 + int(below(70));
        p.archivedFree = int(below(unsigned(p.archivedTests) / 4 + 1));
        return p;
    }

    void deliver(const std::string &branch, VoucherKind kind, int count, int offset)
    {
        const char prefix = kind == VoucherKind::Paid ? 'V' : 'F';
        for (int i = 0; i < count; ++i) {
            const auto serial = unsigned(m_state.vouchers.size() + 1);
            m_state.vouchers.push_back(
                { prefix + branch + number("-%06u", serial), branch, kind, day(offset) });
        }
    }

    // Days from the first of this month (or of last month) to today.
    int daysSinceMonthStart(int monthsBack) const
    {
        const std::chrono::year_month_day today(m_today);
        const auto month = today.year() / today.month() - std::chrono::months(monthsBack);
        return int((m_today - std::chrono::sys_days(month / 1)).count());
    }

    // Two stock deliveries; transfers spread evenly over the months up to today and a few more to
    // every promoter in this month and the last, in the order of their dates; and tests on
    // about half of the vouchers the promoters received, in the weeks after they received them.
    void runHistory(const std::string &branch, std::size_t first, std::size_t end)
    {
        const int promoters = int(end - first);
        const auto firstVoucher = m_state.vouchers.size();
        for (const int offset : { -historyDays, -historyDays / 2 }) {
            deliver(branch, VoucherKind::Paid, 12 * promoters, offset);
            deliver(branch, VoucherKind::Free, 4 * promoters, offset);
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
        for (int extra = 0; extra < promoters / 5; ++extra)
            receivers.push_back(first + below(end - first));
        for (std::size_t k = 0; k < receivers.size(); ++k)
            plan.push_back({ -historyDays + 5 + int(k) * (historyDays - 5) / int(receivers.size()),
                receivers[k], false });
        for (std::size_t p = first; p < end; ++p) {
            for (const int monthsBack : { 0, 1, 1 })
                plan.push_back(
                    { -int(below(unsigned(daysSinceMonthStart(monthsBack)) + 1)), p, true });
        }
        std::ranges::stable_sort(plan, {}, &Planned::offset);
        for (const Planned &step : plan) {
            const TransferOrder order { m_state.promoters[step.receiver].kodeId,
                std::to_string(1 + below(step.recent ? 5 : 12)),
                std::to_string(below(step.recent ? 3 : 4)), pick(dispositions), pick(remarks) };
            transferVouchers(m_state, branch, order, day(step.offset));
        }
        const auto todayText = day(0);
        for (auto i = firstVoucher; i < m_state.vouchers.size(); ++i) {
            auto &voucher = m_state.vouchers[i];
            if (voucher.holder == branch || below(2) == 0)
                continue;
            const auto taken = *parseIsoDate(voucher.tanggal) + days(below(25));
            addTest(branch, voucher, std::min(isoDate(taken), todayText));
            voucher.holder.clear();
        }
    }

    void addTest(const std::string &branch, const Voucher &voucher, const std::string &taken)
    {
        TestResult test;
        test.cabId = branch;
        test.proId = voucher.holder;
        test.tanggal = taken;
        test.nama = personName(pick(givenNames));
        test.instansi = pick(institutions);
        test.phone = phone("");
        test.email = email(test.nama);
        test.ketHasil = pick(resultCodes);
        test.voucherId = voucher.id;
        test.staBayar = voucher.kind == VoucherKind::Paid;
        // A few tested people whose birth date is unknown.
        const auto serial = m_state.tests.size();
        test.tglLahir = serial % 17 == 5 ? ""
            : serial % 29 == 11          ? "0000-00-00"
                                         : day(-int(2500 + below(5000)));
        m_state.tests.push_back(std::move(test));
    }

    std::chrono::sys_days m_today;
    std::mt19937 m_rng { 20240501 };
    DevState m_state;
    int m_codeWidth = 4;
};

} // namespace

DevState makeSampleState(int promoterCount, std::chrono::sys_days today)
{
    return Generator(today).make(std::max(0, promoterCount));
}

} // namespace devdata
