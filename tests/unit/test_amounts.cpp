/*
 * Table tests for vouchers::amountValue, which reads the amount field's text with the given
 * locale's separators, and vouchers::amountProblem, which returns the refusal message for an
 * amount, or "" when it is accepted.
 */
#include "vouchers/VoucherAmount.h"

#include <gtest/gtest.h>

using vouchers::Kind;

TEST(VoucherAmount, ReadsTheFieldWithTheUsersSeparators)
{
    const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case
    {
        // A reference: both locales above outlive the table.
        const QLocale &locale;
        QString text;
        double value;
    };
    // Empty text, a lone minus and letters all read as 0, and blanks around the digits are
    // ignored.
    const Case cases[] = {
        { indonesian, "1.000", 1000 },
        { indonesian, "1.234.567", 1234567 },
        { indonesian, "2,5", 2.5 },
        { indonesian, "-3", -3 },
        { english, "1,000", 1000 },
        { english, "2.25", 2.25 },
        { english, "", 0 },
        { english, "-", 0 },
        { english, "abc", 0 },
        { english, " 12 ", 12 },
    };
    for (const Case &c : cases) {
        // The trace names the locale and the text, so a failure shows its row.
        SCOPED_TRACE(c.locale.name().toStdString() + " '" + c.text.toStdString() + "'");
        EXPECT_DOUBLE_EQ(vouchers::amountValue(c.text, c.locale), c.value);
    }
}

TEST(VoucherAmount, RefusesNegativeFractionalAndMoreThanTheBranchHolds)
{
    struct Case
    {
        Kind kind;
        double amount;
        qint64 balance;
        QString problem;
    };
    // The last row pairs 1e12 with a balance of 2147483647, the largest 32-bit int, and still
    // expects the not-enough message; zero and the whole balance pass.
    const Case cases[] = {
        { Kind::Paid, 0, 0, "" },
        { Kind::Paid, 10, 10, "" }, // the whole balance may go
        { Kind::Paid, 11, 10, "Jml. Voucher Pusat, Tidak Mencukupi ....!" },
        { Kind::Free, 11, 10, "Jml. Free Pusat, Tidak Mencukupi ....!" },
        { Kind::Paid, -1, 10, "Jml. Voucher Tidak Boleh Lebih Kecil Dari NOL (0) ....!" },
        { Kind::Free, -0.5, 10, "Jml. Voucher Free Tidak Boleh Lebih Kecil Dari NOL (0) ....!" },
        { Kind::Paid, 2.5, 10, "Jml. Voucher Harus Bilangan Bulat ....!" },
        { Kind::Free, 0.01, 10, "Jml. Voucher Free Harus Bilangan Bulat ....!" },
        { Kind::Paid, 1e12, 2147483647, "Jml. Voucher Pusat, Tidak Mencukupi ....!" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(vouchers::amountProblem(c.kind, c.amount, c.balance), c.problem);
    }
}
