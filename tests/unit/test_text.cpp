/*
 * Tests of how raw server replies are decoded and how date text from the server is read.
 * detectEncoding and scanReply choose between UTF-8 and Windows-1252, and scanReply also counts
 * one byte value in the same pass. decodeReply turns bytes into text by that choice. The WireDates
 * tests pin down which shapes wireToDateTime accepts, what isNoDate treats as no date, that
 * transferDate moves a date one day on, and that plainWireDate reads only yyyy-MM-dd in ASCII
 * digits.
 */
#include "net/Errors.h"
#include "net/TextCodec.h"
#include "net/WireDates.h"

#include <gtest/gtest.h>

TEST(TextCodec, Utf8OrWindows1252)
{
    struct Case
    {
        const char *bytes;
        bool utf8;
    };
    // Valid 2-, 3- and 4-byte sequences mean UTF-8. Any broken one (cut, overlong, surrogate or
    // above U+10FFFF) means Windows-1252. The last case puts a lone high byte after the first
    // eight ASCII bytes, so the check cannot stop at the first eight.
    const Case cases[] = {
        { "plain ascii text that is longer than eight bytes", true },
        { "D\xc3\xa9"
          "d\xc3\xa9",
            true },
        { "\xe2\x82\xac and \xf0\x9f\x98\x80", true },
        { "D\xe9"
          "d\xe9",
            false }, // Windows-1252 é
        { "Jos\xe9", false }, // the same at the end of a text
        { "\xc3", false }, // cut sequence
        { "\xc0\xaf", false }, // overlong
        { "\xed\xa0\x80", false }, // surrogate
        { "\xf4\x90\x80\x80", false }, // above U+10FFFF
        { "12345678\x80", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(detectEncoding(QByteArrayView(c.bytes)) == ReplyEncoding::Utf8, c.utf8);
    }
}

TEST(TextCodec, OnePassFindsTheEncodingAndCountsACharacter)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        ReplyEncoding encoding;
        qsizetype braces;
    };
    // In "words" the 11 braces are the outer object, two inner objects and 8 inside a string. In
    // "windows-1252" they are 2 objects plus 9 trailing braces. A sequence cut at the very end
    // still counts as UTF-8, while the same cut followed by more bytes means Windows-1252.
    const Case cases[] = {
        { "empty", "", ReplyEncoding::Utf8, 0 },
        { "short", "{}", ReplyEncoding::Utf8, 1 },
        // Eight-byte words, with braces at both ends of a word and a tail shorter than a word.
        { "words", R"({"data":[{"a":"{{{{{{{{"},{"b":1}]}x)", ReplyEncoding::Utf8, 11 },
        { "every byte", QByteArray(37, '{'), ReplyEncoding::Utf8, 37 },
        // Neighbours of '{' in value ('z', '|') and bytes that differ only in the high bit.
        { "near misses", "zzzz||||{zzz|||z", ReplyEncoding::Utf8, 1 },
        { "utf-8 between", "{\"N\":\"D\xc3\xa9{d\xc3\xa9\"}{\xe2\x82\xac}", ReplyEncoding::Utf8,
            3 },
        // Counting goes on past the byte that makes the reply Windows-1252.
        { "windows-1252", "{\"N\":\"D\xe9\"},{\"N\":\"x\"},{{{{{{{{{", ReplyEncoding::Windows1252,
            11 },
        { "high byte after a word", "{{{{{{{{\xfb{", ReplyEncoding::Windows1252, 9 },
        // JSON cut inside a character was cut short on the way, not written in Windows-1252.
        { "cut in a character", "{\"N\":\"Jos\xc3\xa9\"},{\"N\":\"\xe7", ReplyEncoding::Utf8, 2 },
        { "cut in a long character", "{\"N\":\"\xc3\xa9\xf0\x9f\x98", ReplyEncoding::Utf8, 1 },
        { "cut character before more", "{\"N\":\"\xe7\x8e\"}", ReplyEncoding::Windows1252, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One call returns both the encoding and the count of the given byte.
        const ReplyScan scan = scanReply(c.bytes, '{');
        EXPECT_EQ(scan.encoding, c.encoding);
        EXPECT_EQ(scan.counted, c.braces);
    }
}

// The high bytes take Windows-1252's own characters, such as 0x80 as the euro sign and 0x93/0x94
// as curly quotes. Valid UTF-8 in another reply is still read as UTF-8, so the choice is made per
// reply.
TEST(TextCodec, Windows1252HasItsOwnHighRange)
{
    EXPECT_EQ(decodeReply("\x80 \x93q\x94 \xe9"), QString::fromUtf8("€ “q” é"));
    EXPECT_EQ(decodeReply("\xe2\x82\xac"), QString::fromUtf8("€"));
}

// Accepted shapes: a date alone, or a date with a space or T and a time with minutes or seconds.
// Single-digit month and day are padded, and fractional seconds and zone suffixes are dropped. A
// trailing T, other separators, slashes, impossible dates, hour 25, empty text and "null" throw
// DateError.
TEST(WireDates, AcceptedAndRefusedShapes)
{
    struct Case
    {
        const char *text;
        const char *expected; // empty: refused
    };
    const Case cases[] = {
        { "2019-07-05", "2019-07-05T00:00:00" },
        { "2019-07-05 14:30", "2019-07-05T14:30:00" },
        { "2019-07-05 14:30:15", "2019-07-05T14:30:15" },
        { "2019-7-5", "2019-07-05T00:00:00" },
        { "1899-12-30", "1899-12-30T00:00:00" },
        { "1990-07-05T00:00:00.000Z", "1990-07-05T00:00:00" },
        { "1990-07-05T23:59:59+07:00", "1990-07-05T23:59:59" }, // as written, no zone shift
        { "1990-07-05T08:15", "1990-07-05T08:15:00" },
        { "1990-07-05T", "" },
        { "1990-07-05X08:15", "" },
        { "05/07/2019", "" },
        { "2019/07/05", "" },
        { "2019-02-30", "" },
        { "2019-07-05 25:00", "" },
        { "", "" },
        { "null", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // An empty expected text marks a case that must be refused.
        if (*c.expected) {
            EXPECT_EQ(
                wireToDateTime(QString::fromLatin1(c.text)).toString(Qt::ISODate), c.expected);
        } else {
            EXPECT_THROW(wireToDateTime(QString::fromLatin1(c.text)), DateError);
        }
    }
    EXPECT_EQ(formatWireDate(QDate(2019, 7, 5)), "2019-07-05");
}

// The slash forms and empty text mean no date, while the dashed 1899-12-30 is an ordinary date.
// EmptyDateSentinel is the slash form.
TEST(WireDates, OnlyTheSentinelsAndEmptyMeanNoDate)
{
    EXPECT_TRUE(isNoDate(u""));
    EXPECT_TRUE(isNoDate(u"1899/12/30"));
    EXPECT_TRUE(isNoDate(u"12/30/1899"));
    EXPECT_FALSE(isNoDate(u"1899-12-30"));
    EXPECT_EQ(QString::fromLatin1(EmptyDateSentinel), "1899/12/30");
}

// One day is added and the time is kept, across a year end and into 2024's leap day. Text in no
// accepted shape throws DateError.
TEST(WireDates, TransferDatesShowTheDayAfterTheServerDate)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        { "2016-10-10", "2016-10-11T00:00:00" },
        { "2024-05-01 23:30:00", "2024-05-02T23:30:00" },
        { "2024-12-31", "2025-01-01T00:00:00" },
        { "2024-02-28", "2024-02-29T00:00:00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(transferDate(QString::fromLatin1(c.text)).toString(Qt::ISODate), c.expected);
    }
    EXPECT_THROW(transferDate(u"31-12-2024"), DateError);
}

// Only exactly yyyy-MM-dd is read: four-digit year and two-digit month and day. Anything else,
// including a letter O in place of a zero, gives an invalid QDate. The byte and text overloads
// must agree on every case.
TEST(WireDates, PlainDatesAreReadDigitByDigitFromBytesAndText)
{
    const struct
    {
        const char *text;
        QDate date; // invalid: not a plain date
    } cases[] = {
        { "2016-10-10", QDate(2016, 10, 10) },
        { "2024-02-29", QDate(2024, 2, 29) },
        { "0999-01-01", QDate(999, 1, 1) },
        { "2023-02-29", {} },
        { "2016-13-01", {} },
        { "2016-10-10 14:30", {} },
        { "2016-1-10", {} },
        { "2016/10/10", {} },
        { "2016-1O-10", {} },
        { "", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plainWireDate(QByteArrayView(c.text)), c.date);
        EXPECT_EQ(plainWireDate(QString::fromLatin1(c.text)), c.date);
    }
    // U+0661 is a digit to Unicode but is refused here.
    EXPECT_EQ(plainWireDate(QStringView(u"2016-10-1\u0661")), QDate()) << "ASCII digits only";
    // The QDate overload also adds one day and rolls into the next year.
    EXPECT_EQ(transferDate(QDate(2024, 12, 31)), QDate(2025, 1, 1));
}
