/*
 * Describes the five reports as ReportKind values, each built once on its first call and returned
 * by reference: the window name, title, height, whether a promoter can be chosen, the template, a
 * staging plan and the function that turns the user's choice and the servers into a request
 * address. The staging plans map reply fields onto staging table columns, some through a
 * conversion. Two tables serve several plans each, Tr_Voucher and Tr_Promotor, so the plan decides
 * which of their columns a report fills.
 */
#include "reports/ReportKinds.h"

#include "api/Endpoints.h"
#include "reports/ReportChoice.h"

namespace reports {

namespace {

using Conversion = KeyMapping::Conversion;

// Each entry names one reply field, the staging column or columns it fills and, where given, a
// KeyMapping conversion applied on the way; the transfer date alone is converted here.
const StagingPlan transfersPlan { QStringLiteral("Tr_Voucher"), &api::readTransfers,
    {
        { api::transfer::KodeID, { "KodeID" } },
        { api::transfer::Tanggal, { "Tanggal" }, Conversion::TransferDate },
        { api::transfer::CabID, { "CabID" } },
        { api::transfer::ProID, { "ProID" } },
        { api::transfer::Dispos, { "Dispos" } },
        { api::transfer::Ket, { "Ket" } },
        { api::transfer::Jumlah, { "Jumlah" } },
        { api::transfer::JmlFree, { "JmlFree" } },
        { api::transfer::SaldoJ, { "SaldoJ" } },
        { api::transfer::SaldoF, { "SaldoF" } },
    } };

// The recap has no transfer code: the disposition, its grouping key, takes that column too.
const StagingPlan voucherRecapPlan { QStringLiteral("Tr_Voucher"), &api::readVoucherRecap,
    {
        { api::recap::Dispos, { "KodeID", "Dispos" } },
        { api::recap::ProID, { "ProID" } },
        { api::recap::Ket, { "Ket" } },
        { api::recap::Jumlah, { "Jumlah" } },
        { api::recap::JmlFree, { "JmlFree" } },
        { api::recap::SaldoJ, { "SaldoJ" } },
        { api::recap::SaldoF, { "SaldoF" } },
    } };

// The birth date does not keep its own column: it fills Umur through Conversion::Age.
const StagingPlan testResultsPlan { QStringLiteral("Tr_Person"), &api::readTestResults,
    {
        { api::result::KodeID, { "KodeID" } },
        { api::result::Nama, { "Nama" } },
        { api::result::Instansi, { "Instansi" } },
        { api::result::Phone, { "Phone" } },
        { api::result::KetHasil, { "KetHasil" } },
        { api::result::StaBayar, { "StaBayar" } },
        { api::result::Email, { "Email" } },
        { api::result::TglLahir, { "Umur" }, Conversion::Age },
        { api::result::VoucherID, { "VoucherID" } },
    } };

// Tr_Promotor keeps the branch in KodeID and the promoter's code in Nama, its name in Pemilik.
const StagingPlan testRecapPlan { QStringLiteral("Tr_Promotor"), &api::readTestRecap,
    {
        { api::testrecap::CabID, { "KodeID" } },
        { api::testrecap::KodeID, { "Nama" } },
        { api::testrecap::Nama, { "Pemilik" } },
        { api::testrecap::Jml, { "Jumlah" }, Conversion::NullIsDefault },
        { api::testrecap::JFree, { "Free" }, Conversion::NullIsDefault },
    } };

// Same column layout as the test recap's (code in Nama, name in Pemilik) but with no branch in
// KodeID; the demo window stages these rows first and adds test counts to them afterwards.
const StagingPlan promotersPlan { QStringLiteral("Tr_Promotor"), &api::readPromoters,
    {
        { api::promoter::KodeID, { "Nama" } },
        { api::promoter::Nama, { "Pemilik" } },
        { api::promoter::Phone, { "Phone" } },
        { api::promoter::Email, { "Email" } },
        { api::promoter::Area, { "Area" } },
        { api::promoter::Status, { "Status" } },
        { api::promoter::Sub, { "Sub" } },
    } };

// Start of the chosen day or period; each address function pairs it with endDate() of the same
// choice.
QDate from(const ReportChoice &choice)
{
    return choice.startDate;
}

} // namespace

const ReportKind &voucherTransfers()
{
    // A function-local static is built once, on the first call, and lives to the end of the
    // program, so the reference a ReportWindow keeps stays valid however often windows open and
    // close.
    static const ReportKind kind { "fRptVoucher", QStringLiteral("Report Voucher Korvan"), 212,
        true, QStringLiteral("Report\\DafVoucher.fr3"), transfersPlan,
        [](const ReportChoice &c, const ReportServers &s) {
            // One promoter's transfers are asked of the base address, the whole branch's of the
            // report host.
            if (c.onePromoter)
                return api::promoterTransfersUrl(s.base, promoterCodeText(c), from(c), endDate(c));
            // Only this address and the voucher recap's use reportHost; every other report goes to
            // base.
            return api::branchTransfersUrl(s.reportHost, s.branch, from(c), endDate(c));
        } };
    return kind;
}

const ReportKind &voucherRecap()
{
    static const ReportKind kind { "fRekVoucher", QStringLiteral("Rekap Voucher Korvan"), 212,
        false, QStringLiteral("Report\\RekVoucher.fr3"), voucherRecapPlan,
        [](const ReportChoice &c, const ReportServers &s) {
            return api::branchVoucherRecapUrl(s.reportHost, s.branch, from(c), endDate(c));
        } };
    return kind;
}

const ReportKind &testResults()
{
    static const ReportKind kind { "fRptTesDet", QStringLiteral("Report Detail Hasil Tes"), 214,
        true, QStringLiteral("Report\\DafPerson.fr3"), testResultsPlan,
        [](const ReportChoice &c, const ReportServers &s) {
            // The argument order differs from the transfer address's: here the two dates come
            // before the promoter code.
            if (c.onePromoter)
                return api::promoterTestResultsUrl(
                    s.base, from(c), endDate(c), promoterCodeText(c));
            return api::branchTestResultsUrl(s.base, s.branch, from(c), endDate(c));
        } };
    return kind;
}

const ReportKind &testRecap()
{
    static const ReportKind kind { "fRptTesRek", QStringLiteral("Rekap Hasil Tes Korvan"), 199,
        false, QStringLiteral("Report\\DafPersonRek.fr3"), testRecapPlan,
        [](const ReportChoice &c, const ReportServers &s) {
            return api::testRecapUrl(s.base, s.branch, from(c), endDate(c));
        } };
    return kind;
}

const ReportKind &demo()
{
    // The choice is ignored: the promoter list takes no period, and the test counts of the period
    // are fetched separately by the demo window.
    static const ReportKind kind { "fRptDemo", QStringLiteral("Demo Laporan Promotor"), 199, false,
        QStringLiteral("Report\\Demo.fr3"), promotersPlan,
        [](const ReportChoice &, const ReportServers &s) {
            return api::promotersUrl(s.base, s.branch);
        } };
    return kind;
}

} // namespace reports
