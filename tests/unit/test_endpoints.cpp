/*
 * Pins the exact URL each api builder returns: its path, the order of its parameters, its port and
 * prefix, and the percent-encoding of path parameters.
 */
#include "api/Endpoints.h"

#include <gtest/gtest.h>

using namespace api;

// b is a full api base while s is a bare host, to which builders add their own port and prefix.
// The branch top ten uses 4994 with /api/, and the branch transfer and recap reports use 9902 with
// /hasil/. Dates are written yyyy-MM-dd.
TEST(Endpoints, EveryUrlHasItsPathAndParameterOrder)
{
    const QString b = "http://10.0.0.1:4991/api/";
    const QString s = "10.0.0.9";
    const QDate f(2026, 1, 2), t(2026, 12, 31);
    // Orders differ between builders. promoterTestResultsUrl takes the code last, as its path
    // does, and the test reports put a literal 1 before the dates while the transfer reports put
    // it after. Login ends with CABANG.
    const std::pair<QString, const char *> cases[] = {
        { loginUrl(b, "demo", "pw"), "http://10.0.0.1:4991/api/userGet/login/demo/pw/CABANG" },
        { updUserPassUrl(b, "demo", "new"),
            "http://10.0.0.1:4991/api/userGet/updUserPass/demo/new" },
        { cekServerUrl(b), "http://10.0.0.1:4991/api/server/cekServer" },
        { promotersUrl(b, "C01"), "http://10.0.0.1:4991/api/proGetCab/pro/C01" },
        { branchBalanceUrl(b, "C01"), "http://10.0.0.1:4991/api/voucherGet/getProVoucher/C01" },
        { promoterBalanceUrl(b, "P1"), "http://10.0.0.1:4991/api/voucherGet/getTotVoucher/P1" },
        { promoterEditUrl(b, "P1"), "http://10.0.0.1:4991/api/proPost/editCab/P1" },
        { provincesUrl(b), "http://10.0.0.1:4991/api/kota/propinsi" },
        { citiesUrl(b, "32"), "http://10.0.0.1:4991/api/kota/kota/32" },
        { topTenUrl(b, "C01"), "http://10.0.0.1:4991/api/server/MyTopTen/C01" },
        { branchTopTenUrl(s, "C01"), "http://10.0.0.9:4994/api/server/MyTopCab/C01" },
        { voucherTransferUrl(b, "C01"), "http://10.0.0.1:4991/api/voucherPos/editCabVoucher/C01" },
        { vouchersHeldUrl(b, "C01"), "http://10.0.0.1:4991/api/voucherGet/getList/C01" },
        { promoterTransfersUrl(b, "P1", f, t),
            "http://10.0.0.1:4991/api/voucherGet/voucCabang/Pro/P1/2026-01-02/2026-12-31/1" },
        { promoterKeyUrl(b, "P1"), "http://10.0.0.1:4991/api/userGet/updOtorPass/P1" },
        { branchTransfersUrl(s, "C01", f, t),
            "http://10.0.0.9:9902/hasil/repVoucherCab/C01/2026-01-02/2026-12-31/1" },
        { branchVoucherRecapUrl(s, "C01", f, t),
            "http://10.0.0.9:9902/hasil/rekVoucherCab/C01/2026-01-02/2026-12-31/1" },
        { promoterTestResultsUrl(b, f, t, "P1"),
            "http://10.0.0.1:4991/api/print/repHasPro/1/2026-01-02/2026-12-31/P1" },
        { branchTestResultsUrl(b, "C01", f, t),
            "http://10.0.0.1:4991/api/printCab/repHasAll/C01/1/2026-01-02/2026-12-31" },
        { testRecapUrl(b, "C01", f, t),
            "http://10.0.0.1:4991/api/printCab/rekHasPro/C01/1/2026-01-02/2026-12-31" },
    };
    for (const auto &[url, expected] : cases)
        EXPECT_EQ(url, expected);
}

// Each parameter is percent-encoded as UTF-8 so it cannot add a segment or start a query or
// fragment. / becomes %2F, space %20, ? %3F, # %23, % %25 and é %C3%A9, and an empty code leaves
// an empty last segment.
TEST(Endpoints, PathParametersStayInsideTheirSegment)
{
    const QString b = "http://h:4991/api/";
    EXPECT_EQ(loginUrl(b, "a/b", "p w?#%"),
        "http://h:4991/api/userGet/login/a%2Fb/p%20w%3F%23%25/CABANG");
    EXPECT_EQ(promotersUrl(b, QString::fromUtf8("Cé")), "http://h:4991/api/proGetCab/pro/C%C3%A9");
    EXPECT_EQ(promoterBalanceUrl(b, ""), "http://h:4991/api/voucherGet/getTotVoucher/");
}
