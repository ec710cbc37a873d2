#pragma once

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The in-memory branch model of the development server and the operations that change it.
namespace devdata {

struct User
{
    std::string userId;
    std::string password;
    std::string nama;
    std::string branch;
    std::string bagian;
    std::string status;
};

struct Branch
{
    std::string kode;
    std::string nama;
    std::string pemilik;
    int archivedTests = 0; // tests taken before the sample history, counted in the rankings
};

struct Promoter
{
    std::string kodeId;
    std::string branch;
    std::string nama;
    std::string area;
    std::string pemilik;
    std::string phone;
    std::string email;
    std::string lembaga;
    std::string propinsi; // "32_Jawa Barat"
    std::string status; // "PRO" or "SUB"
    std::string sub; // parent promoter of a "SUB"
    std::string aktif; // "1" or "0"
    std::string masa;
    std::string kelamin; // "L" or "P"
    std::string tglLahir; // "yyyy-mm-dd" or empty
    std::string key;
    int archivedTests = 0; // tests taken before the sample history, counted in the rankings
    int archivedFree = 0; // how many of those were free
    bool sampleHistory = false; // has transfers and tests of its own in the sample history
};

// A promoter record's members in reply order; the editable ones may change through a promoter edit.
struct PromoterField
{
    const char *member;
    std::string Promoter::*field;
    bool editable;
};
extern const std::array<PromoterField, 14> promoterFields;

enum class VoucherKind
{
    Paid,
    Free
};

struct Voucher
{
    std::string id;
    std::string holder; // a branch or promoter code; empty once spent on a test
    VoucherKind kind;
    std::string tanggal; // when the holder received it
};

struct Transfer
{
    std::string kodeId;
    std::string tanggal;
    std::string cabId;
    std::string proId;
    std::string dispos;
    std::string ket;
    int jumlah;
    int jmlFree;
    int saldoJ; // the giving branch's paid stock after the transfer
    int saldoF; // and its free stock
};

struct TestResult
{
    std::string kodeId;
    std::string cabId;
    std::string proId;
    std::string tanggal;
    std::string nama;
    std::string instansi;
    std::string phone;
    std::string email;
    std::string ketHasil;
    std::string voucherId;
    std::string tglLahir;
    bool staBayar;
};

struct Region
{
    std::string id;
    std::string nama;
    std::string parent; // a city's province id; empty for a province
};

struct DevState
{
    std::string historyFrom; // the first day of the sample history, "yyyy-mm-dd"
    std::vector<User> users;
    std::vector<Branch> branches;
    std::vector<Promoter> promoters;
    std::vector<Voucher> vouchers;
    std::vector<Transfer> transfers;
    std::vector<TestResult> tests;
    std::vector<Region> provinces;
    std::vector<Region> cities;
};

// An inclusive range of "yyyy-mm-dd" dates; dates compare as text.
struct Period
{
    std::string from;
    std::string to;
    bool contains(std::string_view date) const;
};

// Voucher amounts travel as text; the transfer checks them.
struct TransferOrder
{
    std::string promoter;
    std::string jumlah;
    std::string jmlFree;
    std::string dispos;
    std::string ket;
};

// String members of a JSON request body.
using Members = std::map<std::string, std::string, std::less<>>;

inline constexpr std::string_view statusOk = "OK";

std::string isoDate(std::chrono::sys_days day);
std::optional<std::chrono::sys_days> parseIsoDate(std::string_view text);
std::chrono::sys_days localToday();

const User *findUser(const DevState &state, std::string_view userId);
const Branch *findBranch(const DevState &state, std::string_view kode);
const Promoter *findPromoter(const DevState &state, std::string_view kodeId);
// A voucher of that kind held by `holder`. Spent vouchers have no holder, so an empty code holds
// nothing.
bool isHeldBy(const Voucher &voucher, std::string_view holder, VoucherKind kind);
int heldVouchers(const DevState &state, std::string_view holder, VoucherKind kind);

bool changePassword(DevState &state, std::string_view userId, std::string_view newPassword);
// Applies the editable members; "--" stands for an empty value, "1899/12/30" for no birth date.
bool editPromoter(DevState &state, std::string_view kodeId, const Members &members);
// Moves vouchers from the branch to one of its promoters; answers "OK" or why it refused.
std::string transferVouchers(
    DevState &state, std::string_view branch, const TransferOrder &order, std::string_view date);

} // namespace devdata
