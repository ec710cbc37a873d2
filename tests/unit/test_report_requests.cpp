// What a report window asks the server for and what it answers the report's variables, for the
// choices the user can make, and the age of a tested person.
#include "QtPrinting.h"

#include "reports/ReportChoice.h"
#include "reports/ReportKinds.h"
#include "reports/Umur.h"

#include <gtest/gtest.h>

namespace {

// The cases show what each field is used for: promoter and test requests start with the first
// address, branch-wide voucher requests go to port 9902 on the second host, and the third field is
// the branch code that branch URLs carry.
const ReportServers servers { "http://10.1.1.1:4991/api/", "127.0.0.9", "C01" };
// May 1 is also the default "today" that variable() passes in, so FrTempat answers 01-May-2024
// unless a case gives another day.
const QDate may1(2024, 5, 1);
const QDate may31(2024, 5, 31);

// A one-day choice stores an end a week later, so the expected URLs, which carry 2024-05-01 twice,
// prove that the end is ignored when the first field is false.
ReportChoice oneDay(QDate day, bool onePromoter = false, const QString &code = {})
{
    return { false, day, day.addDays(7), onePromoter, code };
}

// The days are passed on in the given order and not sorted, so a reversed period reaches the URL
// reversed.
ReportChoice period(QDate from, QDate until, bool onePromoter = false, const QString &code = {})
{
    return { true, from, until, onePromoter, code };
}

// The caption comes from promoterCaption on the same choice, as a report window would build it. An
// empty answer becomes "<unanswered>" so it can be compared as text alongside real answers.
QString variable(const QString &name, const ReportChoice &choice, const QLocale &locale,
    QDate today = may1)
{
    const auto value = reportVariable(name, choice, promoterCaption(choice), "C01", today, locale);
    return value ? value->toString() : QStringLiteral("<unanswered>");
}

} // namespace

TEST(ReportRequests, EveryReportAsksItsAddressForTheChosenDaysAndPromoter)
{
    struct Case
    {
        const char *what;
        const ReportKind &kind;
        ReportChoice choice;
        QString url;
    };
    // Blank or whitespace-only codes become "--", and codes are trimmed. A "/" in a code is sent
    // as %2F so it cannot split a path segment. Without one promoter, voucher transfers go to the
    // report host on port 9902 and test results go to printCab. For test results the promoter code
    // comes after the dates, while the transfer code comes before them.
    const Case cases[] = {
        { "transfers of one promoter in a period", reports::voucherTransfers(),
            period(may1, may31, true, "P0012"),
            "http://10.1.1.1:4991/api/voucherGet/voucCabang/Pro/P0012/2024-05-01/2024-05-31/1" },
        { "transfers of a promoter left empty", reports::voucherTransfers(),
            oneDay(may1, true, "  "),
            "http://10.1.1.1:4991/api/voucherGet/voucCabang/Pro/--/2024-05-01/2024-05-01/1" },
        { "transfers of the branch on the report server", reports::voucherTransfers(),
            oneDay(may1, false, "P0012"),
            "http://127.0.0.9:9902/hasil/repVoucherCab/C01/2024-05-01/2024-05-01/1" },
        { "a code is trimmed", reports::voucherTransfers(), oneDay(may1, true, " P0012 "),
            "http://10.1.1.1:4991/api/voucherGet/voucCabang/Pro/P0012/2024-05-01/2024-05-01/1" },
        { "a period ending before it starts is sent as chosen", reports::voucherTransfers(),
            period(may31, may1),
            "http://127.0.0.9:9902/hasil/repVoucherCab/C01/2024-05-31/2024-05-01/1" },
        { "the voucher recap", reports::voucherRecap(), period(may1, may31),
            "http://127.0.0.9:9902/hasil/rekVoucherCab/C01/2024-05-01/2024-05-31/1" },
        { "test results of one promoter: the code comes last", reports::testResults(),
            period(may1, may31, true, "P0012"),
            "http://10.1.1.1:4991/api/print/repHasPro/1/2024-05-01/2024-05-31/P0012" },
        { "test results of a promoter left empty", reports::testResults(), oneDay(may1, true),
            "http://10.1.1.1:4991/api/print/repHasPro/1/2024-05-01/2024-05-01/--" },
        { "test results of the branch", reports::testResults(), oneDay(may1),
            "http://10.1.1.1:4991/api/printCab/repHasAll/C01/1/2024-05-01/2024-05-01" },
        { "the test recap", reports::testRecap(), period(may1, may31),
            "http://10.1.1.1:4991/api/printCab/rekHasPro/C01/1/2024-05-01/2024-05-31" },
        { "a \"/\" in a code stays in its segment", reports::testResults(),
            oneDay(may1, true, "P/1"),
            "http://10.1.1.1:4991/api/print/repHasPro/1/2024-05-01/2024-05-01/P%2F1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SCOPED_TRACE above labels a failing comparison with the case's description, because the
        // array index alone would not say which choice broke.
        EXPECT_EQ(c.kind.url(c.choice, servers), c.url);
    }
}

TEST(ReportRequests, VariablesSayWhatWasChosenInTheComputersMonthNames)
{
    struct Case
    {
        const char *name;
        ReportChoice choice;
        QString english;
        QString indonesian;
    };
    // FrPer uses short month names, so Dec becomes "Des" in Indonesian. FrKom trims the code,
    // shows "--" when it is empty and "All" without one promoter. FrTempat ignores the chosen
    // days: a May 31 choice still gives today, May 1. Names are case-sensitive, so "frper" gets no
    // answer.
    const Case cases[] = {
        { "FrPer", oneDay(may1), "Tanggal : 01-May-2024", "Tanggal : 01-Mei-2024" },
        { "FrPer", period(may1, may31), "Periode : 01-May-2024 s/d 31-May-2024",
            "Periode : 01-Mei-2024 s/d 31-Mei-2024" },
        { "FrPer", period(QDate(2024, 12, 30), QDate(2025, 1, 2)),
            "Periode : 30-Dec-2024 s/d 02-Jan-2025", "Periode : 30-Des-2024 s/d 02-Jan-2025" },
        { "FrKom", oneDay(may1, true, ""), "Promotor: --", "Promotor: --" },
        { "FrKom", oneDay(may1, true, " P0012 "), "Promotor: P0012", "Promotor: P0012" },
        { "FrKom", oneDay(may1, false, "P0012"), "Promotor: All", "Promotor: All" },
        { "FrTempat", oneDay(may31), "Jakarta, 01-May-2024", "Jakarta, 01-Mei-2024" },
        { "FrCabang", oneDay(may1), "Cabang : C01", "Cabang : C01" },
        { "frper", oneDay(may1), "<unanswered>", "<unanswered>" },
        { "FrLain", oneDay(may1), "<unanswered>", "<unanswered>" },
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(variable(c.name, c.choice, english), c.english);
        EXPECT_EQ(variable(c.name, c.choice, indonesian), c.indonesian);
    }
    // May's short and long names are the same in both locales. Only the August date shows that
    // FrTempat uses the long form ("August", "Agustus") while FrPer uses the short one.
    EXPECT_EQ(variable("FrTempat", oneDay(may1), english, QDate(2025, 8, 7)),
        "Jakarta, 07-August-2025");
    EXPECT_EQ(variable("FrTempat", oneDay(may1), indonesian, QDate(2025, 8, 7)),
        "Jakarta, 07-Agustus-2025");

    const auto jml = reportVariable("FrJml", oneDay(may1), "Promotor: All", "C01", may1, english);
    ASSERT_TRUE(jml);
    EXPECT_EQ(jml->typeId(), QMetaType::Double);
    EXPECT_EQ(jml->toDouble(), 0.0);
}

TEST(ReportRequests, ExportsSuggestTheTitleAndTheDaysChosen)
{
    // A single day adds one ISO date. A period adds both, joined by " sd ".
    EXPECT_EQ(exportFileName("Report Voucher Korvan", oneDay(may1)),
        "Report Voucher Korvan 2024-05-01");
    EXPECT_EQ(exportFileName("Rekap Hasil Tes Korvan", period(may1, may31)),
        "Rekap Hasil Tes Korvan 2024-05-01 sd 2024-05-31");
}

// umurText writes whole years, " Th-", then whole months and "Bl". For example, 1990-05-20 at
// 2024-03-10 is 33 years, because the birthday is in May, plus 9 months.
TEST(Umur, YearsAndMonthsSinceTheLastBirthday)
{
    struct Case
    {
        QDate born;
        QDate at;
        QString expected;
    };
    const Case cases[] = {
        { { 1990, 5, 20 }, { 2024, 3, 10 }, "33 Th-9Bl" },
        { { 1999, 12, 15 }, { 2024, 12, 14 }, "24 Th-11Bl" },
        { { 2000, 1, 31 }, { 2024, 3, 1 }, "24 Th-0Bl" },
        // Birthdays count their year exactly, and the day before does not, whatever leap days
        // lie between.
        { { 2000, 5, 20 }, { 2001, 5, 20 }, "1 Th-0Bl" },
        { { 2000, 5, 20 }, { 2001, 5, 19 }, "0 Th-11Bl" },
        { { 2000, 5, 20 }, { 2004, 5, 20 }, "4 Th-0Bl" },
        { { 2000, 5, 20 }, { 2004, 5, 19 }, "3 Th-11Bl" },
        { { 2001, 3, 1 }, { 2005, 3, 1 }, "4 Th-0Bl" },
        { { 2001, 3, 1 }, { 2005, 2, 28 }, "3 Th-11Bl" },
        { { 2003, 1, 10 }, { 2024, 1, 10 }, "21 Th-0Bl" },
        { { 2003, 1, 10 }, { 2024, 1, 9 }, "20 Th-11Bl" },
        { { 1980, 7, 1 }, { 2024, 7, 1 }, "44 Th-0Bl" },
        // Born on 29 February: the birthday is 29 February in leap years and 1 March in others.
        { { 2000, 2, 29 }, { 2004, 2, 29 }, "4 Th-0Bl" },
        { { 2000, 2, 29 }, { 2004, 2, 28 }, "3 Th-11Bl" },
        { { 2000, 2, 29 }, { 2001, 2, 28 }, "0 Th-11Bl" },
        { { 2000, 2, 29 }, { 2001, 3, 1 }, "1 Th-0Bl" },
        { { 2000, 2, 29 }, { 2023, 3, 31 }, "23 Th-1Bl" },
        { { 2024, 5, 1 }, { 2024, 5, 1 }, "0 Th-0Bl" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.born.toString(Qt::ISODate) + " at " + c.at.toString(Qt::ISODate)).toStdString());
        const auto age = umur(c.born, c.at);
        ASSERT_TRUE(age);
        EXPECT_EQ(umurText(*age), c.expected);
    }
    // A birth date after the day of the age gives an empty result rather than a negative age.
    EXPECT_FALSE(umur({ 2024, 5, 2 }, { 2024, 5, 1 })) << "born after the day of the age";
}

// Away from birthdays, the age is the span in milliseconds divided by 365.25 days, and the months
// the span since the birth date moved on by those years divided by 30.4375 days.
TEST(Umur, AwayFromBirthdaysTheAgeIsTheSpanInAverageYears)
{
    const auto reference = [](QDate born, QDate at) {
        // The products are formed in qint64 before dividing. The truncating division then gives
        // whole years and months, never rounded ones.
        constexpr qint64 day = 86'400'000;
        const qint64 years = born.daysTo(at) * day / 31'557'600'000;
        // QDate::addMonths moves to the month's last day when the day does not exist. So
        // 1960-02-29 moved 63 years lands on 2023-02-28.
        const QDate moved = born.addMonths(int(years) * 12);
        return Umur { int(years), int(moved.daysTo(at) * day / 2'629'800'000) };
    };
    for (const QDate born :
        { QDate(1960, 2, 29), QDate(1975, 12, 31), QDate(1999, 3, 1), QDate(2008, 8, 15) }) {
        // Example: born 2008-08-15, at 2023-01-01 is 5252 days, and 5252/365.25 = 14.38 gives 14
        // years. The moved date 2022-08-15 is 139 days earlier, and 139/30.4375 = 4.57 gives 4
        // months.
        for (QDate at = QDate(2023, 1, 1); at <= QDate(2025, 12, 31); at = at.addDays(1)) {
            // Birthdays are skipped because the formula misses them: 2000-05-20 to 2001-05-20 is
            // 365 days, and 365/365.25 truncates to 0 years where umur must give 1.
            if (at.month() == born.month() && at.day() == born.day())
                continue;
            const auto age = umur(born, at);
            const Umur expected = reference(born, at);
            ASSERT_TRUE(age);
            // Comparing years and months as one pair reports both numbers when either differs.
            ASSERT_EQ(std::pair(age->iThn, age->iBln), std::pair(expected.iThn, expected.iBln))
                << born.toString(Qt::ISODate).toStdString() << " at "
                << at.toString(Qt::ISODate).toStdString();
        }
    }
}
