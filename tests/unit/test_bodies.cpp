/*
 * Tests api::promoterEditBody and api::voucherTransferBody, which build the ordered key and value
 * members of request bodies. They check member order, what is sent as typed, which blank or "null"
 * values become "--", and how gender and birth date are written, all against a fixed Today.
 */
#include "api/Bodies.h"

#include <gtest/gtest.h>

namespace {

// Keys in order, since the tests compare the order.
QStringList keys(const JsonMembers &members)
{
    QStringList k;
    for (const auto &[key, value] : members)
        k << key;
    return k;
}

// The first member with the key wins; a missing key records a failure and returns empty so the
// test goes on.
QString valueOf(const JsonMembers &members, const QString &key)
{
    for (const auto &[k, value] : members) {
        if (k == key)
            return value;
    }
    ADD_FAILURE() << "no member " << key.toStdString();
    return {};
}

// Passed as today, so the birth-date rule doesn't depend on the day the tests run.
const QDate Today(2024, 5, 17);

api::PromoterEdit sample()
{
    return { "P01", "Asep", "Bu Ani", "0812", "a@x.id", "LPK Maju", "Bandung", "32", "Jawa Barat",
        true, false, QDate(1990, 7, 5) };
}

} // namespace

TEST(PromoterEditBody, MembersComeInTheServersOrderAsTheUserTypedThem)
{
    api::PromoterEdit edit = sample();
    // Quotes, a backslash, a non-ASCII letter, a tab and edge blanks, all expected back unchanged.
    edit.pemilik = QString::fromUtf8(" \"Bu\" Ani \\ Dédé\t ");
    const JsonMembers body = api::promoterEditBody(edit, Today);
    EXPECT_EQ(keys(body),
        (QStringList { "KodeID", "Nama", "Pemilik", "Phone", "Email", "Lembaga", "Area", "Propinsi",
            "Kelamin", "TglLahir" }));
    EXPECT_EQ(valueOf(body, "Pemilik"), edit.pemilik) << "sent exactly as typed";
    // Two fields are joined with an underscore: "32" and "Jawa Barat" give "32_Jawa Barat".
    EXPECT_EQ(valueOf(body, "Propinsi"), "32_Jawa Barat");
    EXPECT_EQ(valueOf(body, "TglLahir"), "1990-07-05");
    EXPECT_EQ(valueOf(body, "Kelamin"), "L");
}

TEST(PromoterEditBody, SubstitutesWhatTheServerMustNotReceiveEmpty)
{
    struct Case
    {
        QString lembaga, area;
        QString sentLembaga, sentArea;
    };
    // Lembaga turns empty, "null" or "Null" into "--" but keeps "NULL" and its blanks; Area is
    // trimmed and any case of null, blank or empty becomes "--".
    const Case cases[] = {
        { "", "", "--", "--" },
        { "Null", "   ", "--", "--" },
        { "null", "null", "--", "--" },
        { "NULL", "Null", "NULL", "--" },
        { " LPK ", "  Garut ", " LPK ", "Garut" },
        { "--", "--", "--", "--" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lembaga.toStdString() + " / " + c.area.toStdString());
        api::PromoterEdit edit = sample();
        edit.lembaga = c.lembaga;
        edit.area = c.area;
        const JsonMembers body = api::promoterEditBody(edit, Today);
        EXPECT_EQ(valueOf(body, "Lembaga"), c.sentLembaga);
        EXPECT_EQ(valueOf(body, "Area"), c.sentArea);
    }
}

TEST(PromoterEditBody, GenderAndBirthDate)
{
    struct Case
    {
        bool male, female;
        QDate born;
        QString kelamin, tglLahir;
    };
    // Male wins when both are set and neither gives ""; a date equal to Today or invalid is sent
    // as "1899/12/30" with slashes, while a real date, even 1899-12-30, has dashes.
    const Case cases[] = {
        { true, false, QDate(2001, 1, 2), "L", "2001-01-02" },
        { false, true, QDate(1899, 12, 30), "P", "1899-12-30" },
        { false, false, Today, "", "1899/12/30" }, // left at today: no date
        { false, false, QDate(), "", "1899/12/30" },
        { true, true, Today.addDays(-1), "L", "2024-05-16" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tglLahir.toStdString());
        api::PromoterEdit edit = sample();
        edit.male = c.male;
        edit.female = c.female;
        edit.birthDate = c.born;
        const JsonMembers body = api::promoterEditBody(edit, Today);
        EXPECT_EQ(valueOf(body, "Kelamin"), c.kelamin);
        EXPECT_EQ(valueOf(body, "TglLahir"), c.tglLahir);
    }
}

TEST(VoucherTransferBody, EightStringMembersWithPlainDigits)
{
    // The two numbers become Jumlah and JmlFree, both Saldo members are "0", the text goes to
    // Dispos untouched, and UserID is "user" though no field here gives it.
    const JsonMembers body =
        api::voucherTransferBody({ "P01", 1000, 0, QString::fromUtf8("  Jual ké \"A\" "), "" });
    EXPECT_EQ(keys(body),
        (QStringList {
            "KodeID", "Jumlah", "JmlFree", "SaldoJ", "SaldoF", "Dispos", "Ket", "UserID" }));
    const QStringList values { "P01", "1000", "0", "0", "0", QString::fromUtf8("  Jual ké \"A\" "),
        "", "user" };
    // Comparing by position checks order and value together; the key is printed on failure.
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(body[i].second, values[i]) << body[i].first.toStdString();
}
