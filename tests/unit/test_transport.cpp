/*
 * Tests of the HTTP layer against the fixture's local FakeServer, reached through server() and the
 * api URL builders over dtModul().sURlNode. They pin down how GetURLStr, getUrlBytes, getList,
 * GetStaStr and KirimData treat bodies and character sets, error statuses, refused and silent
 * servers, cut or oversized replies, and posted JSON. They also pin down what a wait observer is
 * told and how JenisKoneksi names the connection. Several tests change process-wide settings (wait
 * observer, reply limit, connection state source) and put them back at their end.
 */
#include "ErrorMatchers.h"
#include "ServerTest.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "net/ConnectionKind.h"
#include "net/Errors.h"
#include "net/Http.h"
#include "net/Wait.h"
#include "ui/WaitWindow.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QTimer>

using Transport = ServerTest;

// The body bytes are UTF-8. GetURLStr returns them decoded, and readPromoters parses the same
// bytes into rows whose cells are text.
TEST_F(Transport, GetReturnsTheBodyDecodedAsUtf8)
{
    server().reply("/api/proGetCab/pro/C01",
        "{\"data\":[{\"Nama\":\"D\xc3\xa9"
        "d\xc3\xa9\"}]}");
    const QString url = api::promotersUrl(dtModul().sURlNode, "C01");
    EXPECT_EQ(GetURLStr(url), QString::fromUtf8("{\"data\":[{\"Nama\":\"Dédé\"}]}"));
    const api::ListResult list = api::readPromoters(getUrlBytes(url));
    EXPECT_EQ(list.rows.cell(0, api::promoter::Nama), QString::fromUtf8("Dédé"));
}

// The slash in the user becomes %2F and the space %20, so each parameter stays one path segment.
// The server sees a single request with exactly that target.
TEST_F(Transport, PathParametersArriveEncodedInOneSegment)
{
    server().reply("/api/userGet/login/a%2Fb/p%20w/CABANG", R"({"data":{"Userid":"a/b"}})");
    const auto login = api::readLogin(getUrlBytes(api::loginUrl(dtModul().sURlNode, "a/b", "p w")));
    EXPECT_EQ(login.fields.Userid, "a/b");
    ASSERT_EQ(server().requests().size(), 1u);
    EXPECT_EQ(server().requests()[0].target, "/api/userGet/login/a%2Fb/p%20w/CABANG");
}

// A 500 raises HttpError whose message is only the status line. A redirect is not followed but
// raises, as does a path the server has no reply for.
TEST_F(Transport, ErrorStatusesAndRedirectsRaiseWithoutTheUrl)
{
    server().reply("/api/userGet/login/demo/secret/CABANG", "boom", 500, "text/plain");
    try {
        GetURLStr(api::loginUrl(dtModul().sURlNode, "demo", "secret"));
        FAIL() << "no error";
    } catch (const HttpError &e) {
        EXPECT_EQ(e.message(), "HTTP/1.1 500 Internal Server Error");
    }
    server().replyWith(
        "/api/server/cekServer", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("http://127.0.0.1:1/elsewhere");
        });
    EXPECT_THROW(GetURLStr(api::cekServerUrl(dtModul().sURlNode)), HttpError);
    EXPECT_THROW(GetURLStr(dtModul().sURlNode + "nothing/here"), HttpError);
}

// Port 1 has no service, so the connection is refused. The message names host and port but must
// not contain the password segment of the URL.
TEST_F(Transport, RefusedConnectionRaisesAClearMessage)
{
    try {
        GetURLStr(QStringLiteral("http://%1:1/api/userGet/login/demo/secret/CABANG")
                      .arg(server().host()));
        FAIL() << "no error";
    } catch (const HttpError &e) {
        // In the user's words, naming the server; Qt's own text is English.
        EXPECT_EQ(e.message(),
            "Tidak dapat terhubung ke server " + server().host()
                + ":1: koneksi ditolak, tidak ada layanan server di alamat itu");
        EXPECT_FALSE(e.message().contains("secret"));
    }
}

// With a 300 ms timeout a stalled server makes GetURLStr raise, while GetStaStr answers "NO"
// instead. Both calls together must finish well under 9 seconds.
TEST_F(Transport, ASilentServerTimesOut)
{
    setRequestTimeout(std::chrono::milliseconds(300));
    server().stall("/api/server/cekServer");
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(GetURLStr(api::cekServerUrl(dtModul().sURlNode)), HttpError);
    EXPECT_EQ(GetStaStr(api::cekServerUrl(dtModul().sURlNode)), "NO");
    EXPECT_LT(clock.elapsed(), 9000) << "the request must not wait for the server's own end";
}

// The same cut body is served with three framings. Its third record has a cut Nama, yet getList
// keeps 3 rows. With Content-Length the announced size is twice what is sent, so the message reads
// n of 2n bytes.
TEST_F(Transport, ABodyCutShortKeepsItsRowsForAListAndSaysWhatHappened)
{
    // Cut inside a character too: the names before the cut are still read as UTF-8.
    const std::string sent = R"({"data":[{"KodeID":"P1","Nama":"José"},{"KodeID":"P2"},{"Nama":")"
                             "\xe7";
    const QString n = QString::number(sent.size());
    struct Case
    {
        const char *name;
        FakeServer::Cut framing;
        QString cut; // what the transport says; empty where it cannot tell a cut
    };
    const Case cases[] = {
        { "Content-Length", FakeServer::Cut::AfterContentLength,
            "Server menutup koneksi setelah " + n + " dari " + QString::number(sent.size() * 2)
                + " byte" },
        // Qt reports a chunked body that breaks off only when it sees the close in time; else it
        // ends the body there, and the broken JSON says so.
        { "chunked", FakeServer::Cut::InChunks, "Server menutup koneksi setelah " + n + " byte" },
        // Without a length or chunks a closed connection is the end of the body.
        { "connection close", FakeServer::Cut::AtConnectionClose, {} },
    };
    const QString url = api::promotersUrl(dtModul().sURlNode, "C01");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server().replyCut("/api/proGetCab/pro/C01", sent, c.framing);
        const api::ListResult list = getList(url, api::readPromoters);
        ASSERT_EQ(list.rows.rowCount(), 3);
        EXPECT_EQ(list.rows.cell(0, api::promoter::Nama), QString::fromUtf8("José"));
        EXPECT_EQ(list.rows.cell(1, api::promoter::KodeID), "P2");
        ASSERT_TRUE(list.error);
        // Which error comes back depends on whether the transport noticed the cut. When it did,
        // the message must be the expected one; otherwise the broken JSON gives JsonError.
        if (list.error->className() == "HttpError")
            EXPECT_EQ(list.error->message(), c.cut) << "said without the URL";
        else
            EXPECT_EQ(list.error->className(), "JsonError");
    }

    // Unlike getList, getUrlBytes keeps no partial body: it raises HttpError with the same
    // message.
    server().replyCut("/api/proGetCab/pro/C01", sent, FakeServer::Cut::AfterContentLength);
    EXPECT_EQ(getList(url, api::readPromoters).error->className(), "HttpError");
    try {
        getUrlBytes(url);
        ADD_FAILURE() << "a cut body read as whole";
    } catch (const HttpError &e) {
        EXPECT_EQ(e.message(), cases[0].cut);
    }
}

// Just over 3,000,000 bytes go out in 65,536-byte pieces. The 46th piece, at offset 2,949,120, is
// the last and is shorter than the others.
TEST_F(Transport, ABigBodyArrivesWholeInEitherFraming)
{
    // Several megabytes arrive in many pieces; every byte must land once, in order.
    std::string sent;
    for (int i = 0; sent.size() < 3'000'000; ++i)
        sent += "{\"KodeID\":\"P" + std::to_string(i) + "\",\"Nama\":\"N\xc3\xa9 "
            + std::to_string(i * 7919) + "\"},";
    const std::size_t piece = 65536;
    // A content type the server does not compress, so the bytes go out as they are.
    static const std::string type = "application/json; charset=utf-8";
    const struct
    {
        const char *name;
        bool chunked;
    } cases[] = { { "Content-Length", false }, { "chunked", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server().replyWith("/api/proGetCab/pro/C01",
            [&sent, piece, chunked = c.chunked](const httplib::Request &, httplib::Response &res) {
                auto write = [&sent, piece](std::size_t offset, httplib::DataSink &sink) {
                    // std::min keeps the last piece from writing past the end of sent.
                    sink.write(sent.data() + offset, std::min(piece, sent.size() - offset));
                    // Returns whether this piece reached the end, which the chunked provider needs
                    // in order to call sink.done().
                    return offset + piece >= sent.size();
                };
                if (chunked) {
                    res.set_chunked_content_provider(
                        type, [write](std::size_t offset, httplib::DataSink &sink) {
                            if (write(offset, sink))
                                sink.done();
                            return true;
                        });
                } else {
                    // Here the declared length, not done(), tells the server when the body is
                    // complete.
                    res.set_content_provider(sent.size(), type,
                        [write](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                            write(offset, sink);
                            return true;
                        });
                }
            });
        const QByteArray body = getUrlBytes(api::promotersUrl(dtModul().sURlNode, "C01"));
        // The sizes are compared first so a short body fails clearly before the byte-by-byte
        // comparison.
        ASSERT_EQ(std::size_t(body.size()), sent.size());
        EXPECT_TRUE(body == QByteArrayView(sent.data(), qsizetype(sent.size())));
    }
}

TEST_F(Transport, AnAbsurdAnnouncedLengthIsNotTakenAtItsWord)
{
    // The body is read into a buffer sized from the announced length; a server announcing a
    // terabyte must get a cut list, not an attempt to reserve a terabyte.
    const std::string sent = R"({"data":[{"KodeID":"P1"},{"Kode)";
    const std::size_t announced = std::size_t(1) << 40;
    static const std::string type = "application/json; charset=utf-8";
    server().replyWith("/api/proGetCab/pro/C01",
        [&sent, announced](const httplib::Request &, httplib::Response &res) {
            // The provider writes the short body once and returns false at the next offset, which
            // makes cpp-httplib drop the connection after sent.size() bytes.
            res.set_content_provider(
                announced, type, [&sent](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                    if (offset > 0)
                        return false;
                    sink.write(sent.data(), sent.size());
                    return true;
                });
        });
    const api::ListResult list =
        getList(api::promotersUrl(dtModul().sURlNode, "C01"), api::readPromoters);
    EXPECT_EQ(list.rows.cell(0, api::promoter::KodeID), "P1");
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->message(),
        QStringLiteral("Server menutup koneksi setelah %1 dari %2 byte")
            .arg(sent.size())
            .arg(announced));
}

// Even with complete JSON, a body short of its announced length makes GetStaStr answer "NO" and
// makes GetURLStr and KirimData raise HttpError.
TEST_F(Transport, AStatusCutShortNeverReadsAsSuccess)
{
    const QString status = api::cekServerUrl(dtModul().sURlNode);
    const QString post = api::voucherTransferUrl(dtModul().sURlNode, "C01");
    // The JSON is whole; the body the headers promised is not.
    server().replyCut(
        "/api/server/cekServer", R"({"Pesan":"OK"})", FakeServer::Cut::AfterContentLength);
    server().replyCut("/api/voucherPos/editCabVoucher/C01", R"({"Pesan":"OK"})",
        FakeServer::Cut::AfterContentLength);
    EXPECT_EQ(GetStaStr(status), "NO");
    EXPECT_KORVAN_ERROR(GetURLStr(status), "HttpError");
    EXPECT_KORVAN_ERROR(KirimData(post, { { "KodeID", "P1" } }, "Pesan"), "HttpError");
}

// GetStaStr returns the value of a "Pesan" member of a JSON object; the name is case-sensitive.
// Arrays, other names, non-JSON, truncated JSON, an error status and a refused connection all give
// "NO".
TEST_F(Transport, StatusIsOkOnlyFromAnObjectWithPesan)
{
    struct Case
    {
        const char *name;
        std::string body;
        int status;
        const char *expected;
    };
    const Case cases[] = {
        { "ok", R"({"Pesan":"OK"})", 200, "OK" },
        { "other word", R"({"Pesan":"Maintenance"})", 200, "Maintenance" },
        { "array", "[]", 200, "NO" },
        { "no Pesan", R"({"pesan":"OK"})", 200, "NO" },
        { "not JSON", "<html/>", 200, "NO" },
        { "truncated", R"({"Pesan":"O)", 200, "NO" },
        { "error status", R"({"Pesan":"OK"})", 503, "NO" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server().reply("/api/server/cekServer", c.body, c.status);
        EXPECT_EQ(GetStaStr(api::cekServerUrl(dtModul().sURlNode)), c.expected);
    }
    EXPECT_EQ(
        GetStaStr(QStringLiteral("http://%1:1/api/server/cekServer").arg(server().host())), "NO");
}

// The declared ISO-8859-1 charset decides the decoding, so the single byte 0xE9 reads as é.
TEST_F(Transport, StatusFollowsTheDeclaredCharacterSet)
{
    server().reply("/api/server/cekServer", "{\"Pesan\":\"\xe9\"}", 200,
        "application/json; charset=ISO-8859-1");
    EXPECT_EQ(GetStaStr(api::cekServerUrl(dtModul().sURlNode)), QString::fromUtf8("é"));
}

// The members are sent as a JSON object of strings in the given order, UTF-8 encoded with quotes
// escaped. The reply's named member is returned.
TEST_F(Transport, PostSendsStringMembersInOrderAndReadsTheStatusMember)
{
    server().reply("/api/voucherPos/editCabVoucher/C01", R"({"Pesan":"OK"})");
    const JsonMembers body { { "KodeID", "P1" }, { "Jumlah", "5" },
        { "Ket", QString::fromUtf8("é \"q\"") } };
    EXPECT_EQ(KirimData(api::voucherTransferUrl(dtModul().sURlNode, "C01"), body, "Pesan"), "OK");
    const auto sent = server().requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "{\"KodeID\":\"P1\",\"Jumlah\":\"5\",\"Ket\":\"\xc3\xa9 \\\"q\\\"\"}");
    EXPECT_EQ(sent.contentType, "application/json");
    EXPECT_EQ(sent.accept, "*/*");
}

// When asked for "pesan", a reply holding only "Pesan" or an array raises ReplyError, and non-JSON
// raises JsonError. A present member is returned even when its value is "NO".
TEST_F(Transport, PostRepliesWithoutTheStatusMemberRaise)
{
    const QString url = api::promoterEditUrl(dtModul().sURlNode, "P1");
    server().reply("/api/proPost/editCab/P1", R"({"Pesan":"OK"})");
    EXPECT_KORVAN_ERROR(KirimData(url, { { "KodeID", "P1" } }, "pesan"), "ReplyError");
    server().reply("/api/proPost/editCab/P1", "[\"OK\"]");
    EXPECT_KORVAN_ERROR(KirimData(url, { { "KodeID", "P1" } }, "pesan"), "ReplyError");
    server().reply("/api/proPost/editCab/P1", "OK");
    EXPECT_KORVAN_ERROR(KirimData(url, { { "KodeID", "P1" } }, "pesan"), "JsonError");
    server().reply("/api/proPost/editCab/P1", R"({"pesan":"NO"})");
    EXPECT_EQ(KirimData(url, { { "KodeID", "P1" } }, "pesan"), "NO");
}

// These builders take a host name instead of sURlNode. The recap's dates appear in the path as
// yyyy-MM-dd, and the numeric Ke comes back as the text "3".
TEST_F(Transport, AbsoluteEndpointsUseTheDefaultServerOnTheirPorts)
{
    server().reply("/api/server/MyTopCab/C01", R"({"dataRes":[{"KodeID":"P1","Ke":3}]})");
    server().reply(
        "/hasil/rekVoucherCab/C01/2026-01-01/2026-01-31/1", R"({"data":[{"Dispos":"Jual"}]})");
    const auto top =
        api::readBranchTopTen(getUrlBytes(api::branchTopTenUrl(server().host(), "C01")));
    EXPECT_EQ(top.rows.cell(0, api::topten::Ke), "3");
    const auto recap = api::readVoucherRecap(getUrlBytes(
        api::branchVoucherRecapUrl(server().host(), "C01", QDate(2026, 1, 1), QDate(2026, 1, 31))));
    EXPECT_EQ(recap.rows.cell(0, api::recap::Dispos), "Jual");
}

namespace {

// Notes what the wait window would be told, and stops the wait when asked to.
class RecordingObserver final : public WaitObserver
{
public:
    // Installs itself as the wait observer. The destructor puts the wait window back, so each
    // observer must not outlive its test.
    explicit RecordingObserver(bool cancel)
        : m_cancel(cancel)
    {
        setWaitObserver(this);
    }
    ~RecordingObserver() override { ui::installWaitWindow(); }

    // Records how long the request had waited when the wait began. When told to cancel, it cancels
    // 100 ms later through a timer, which fires only while the wait processes events.
    void waitStarted(PendingRequest &request) override
    {
        ++started;
        waitedAtStart = request.waited();
        if (m_cancel)
            QTimer::singleShot(100, [&request] { request.cancel(); });
    }
    void waitEnded() override { ++ended; }

    int started = 0;
    int ended = 0;
    // -1 until a wait starts, so a wait that never started fails the comparison with
    // waitWindowDelay.
    std::chrono::milliseconds waitedAtStart { -1 };

private:
    bool m_cancel;
};

} // namespace

// The fast reply shows no wait. The 80 ms one shows exactly one wait, started and ended, which
// also needs waitWindowDelay to be shorter than 80 ms.
TEST_F(Transport, AWaitIsShownOnlyPastTheDelayAndEndsWhenTheAnswerComes)
{
    const std::string body = R"({"Pesan":"OK"})";
    server().reply("/api/fast", body);
    server().replySlowly("/api/slow", body, std::chrono::milliseconds(80));
    RecordingObserver observer(false);
    EXPECT_EQ(getUrlBytes(dtModul().sURlNode + "fast"), QByteArray::fromStdString(body));
    EXPECT_EQ(observer.started, 0) << "a fast answer shows nothing";
    EXPECT_EQ(getUrlBytes(dtModul().sURlNode + "slow"), QByteArray::fromStdString(body));
    EXPECT_EQ(observer.started, 1);
    EXPECT_EQ(observer.ended, 1);
    EXPECT_GE(observer.waitedAtStart, waitWindowDelay);
}

// Cancelling the status check makes it answer "NO" in well under the timeout. The POST was already
// sent, so cancelling it raises AnswerLostError, which reports itself as HttpError, and the server
// still counts one POST.
TEST_F(Transport, ACancelledWaitFailsAtOnceAndAPostSentBeforeItsAnswerIsLost)
{
    server().stall("/api/server/cekServer");
    server().stall("/api/voucherPos/editCabVoucher/C01");
    RecordingObserver observer(true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(GetStaStr(api::cekServerUrl(dtModul().sURlNode)), "NO");
    EXPECT_LT(clock.elapsed(), 5000) << "cancelled, not timed out";
    try {
        KirimData(
            api::voucherTransferUrl(dtModul().sURlNode, "C01"), { { "KodeID", "P1" } }, "Pesan");
        FAIL() << "no error";
    } catch (const AnswerLostError &e) {
        EXPECT_EQ(e.message(), "Menunggu jawaban server " + server().host() + ":4991 dibatalkan");
        EXPECT_EQ(e.className(), "HttpError");
    }
    // Every wait that was shown must also have ended.
    EXPECT_EQ(observer.ended, observer.started);
    EXPECT_EQ(server().requests("POST").size(), 1u);
}

// With a 4 MiB limit, an endless body and 64 MiB of compressed blanks are both cut off with their
// own messages. A 3 MiB compressed list arrives whole: 3,145,728 blanks plus the two brackets. The
// limit is raised back to 256 MiB at the end.
TEST_F(Transport, NoReplyMayPassTheLimitEndlessOrCompressed)
{
    setReplyLimit(4 << 20);
    server().replyEndless("/api/endless");
    // 64 MB of blanks in a few hundred kilobytes, as a gzip bomb comes.
    server().replyDeflated("/api/bomb", "[" + std::string(64 << 20, ' ') + "]");
    server().replyDeflated("/api/list", "[" + std::string(3 << 20, ' ') + "]");
    const std::pair<const char *, QString> cases[] = {
        { "endless", "Jawaban server terlalu besar (lebih dari 4 MB): koneksi ke server " },
        { "bomb",
            "Jawaban server terlalu besar atau rusak: isinya yang dikompresi melewati 4 MB "
            "atau tidak dapat dibuka; koneksi ke server " },
    };
    for (const auto &[target, told] : cases) {
        SCOPED_TRACE(target);
        try {
            getListBytes(dtModul().sURlNode + target);
            FAIL() << "no error";
        } catch (const HttpError &e) {
            EXPECT_EQ(e.message(), told + server().host() + ":4991 diputus");
        }
    }
    EXPECT_EQ(getUrlBytes(dtModul().sURlNode + "list").size(), (3 << 20) + 2)
        << "a compressed reply below the limit arrives whole";
    setReplyLimit(256 << 20);
}

// With the first flag false the result is the no-connection text even though later flags are set.
// With it true, the last set flag among the other four picks Modem, LAN, Proxy or Modem Sibuk, and
// none set gives empty text.
TEST(ConnectionKind, TheLastFlagSetNamesTheConnection)
{
    struct Case
    {
        ConnectionState state;
        const char *kind;
    };
    const Case cases[] = {
        { { false, false, true, true, false }, "Tidak Ada LAN/Modem" },
        { { true, true, false, false, false }, "Modem" },
        { { true, false, true, false, false }, "LAN" },
        { { true, false, true, true, false }, "Proxy" },
        { { true, true, true, true, true }, "Modem Sibuk" },
        { { true, false, false, false, false }, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The source returns the current case's state, captured by reference for this iteration
        // only; the empty source set after the loop removes it.
        setConnectionStateSource([&] { return c.state; });
        EXPECT_EQ(JenisKoneksi(), c.kind);
    }
    setConnectionStateSource({});
}
