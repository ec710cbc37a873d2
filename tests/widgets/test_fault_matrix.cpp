// What can go wrong outside the program, tried on every screen it reaches, through the real
// windows, the real HTTP stack and the real staging database: the server, the network, the reply,
// the program folder, the staging database, the templates and a second copy of the program. In
// every case the user sees a clear message or what the program defines for it, the window stays
// usable (the same action works once the fault is gone), nothing is lost and nothing hangs.
#include "MainWindowFixture.h"
#include "QtPrinting.h"
#include "ReportFixtures.h"
#include "SignedUpdate.h"

#include "app/ProgramFolder.h"
#include "app/Version.h"
#include "net/Http.h"
#include "reports/TfReport.h"
#include "reports/TfRptVoucher.h"
#include "reports/staging/Sqlite.h"
#include "reports/staging/StagingConnection.h"
#include "reports/staging/StagingQuery.h"
#include "ui/StringGrid.h"
#include "ui/ViewWindow.h"
#include "update/Updater.h"
#include "vouchers/TfEntVoucher.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <array>

namespace {

enum class Fault
{
    NothingListens, // the server is down: every connection is refused
    DropsConnection, // a connection is taken and closed without a reply
    TooSlow, // no answer within the time-out
    Http500,
    CutWithLength, // the body breaks off before its Content-Length
    CutInChunks, // a chunked body breaks off: no length to tell
    CutAtClose, // a body delimited by the closing connection: no client can tell
    NotJson,
    Huge, // a 50 MB reply
    NotUtf8, // Windows-1252 bytes
    Endless, // a body without end: the size limit stops it
    Cancelled, // no answer, and the user presses "Batal" in the wait window
};

const char *nameOf(Fault fault)
{
    static const char *const names[] = { "NothingListens", "DropsConnection", "TooSlow", "Http500",
        "CutWithLength", "CutInChunks", "CutAtClose", "NotJson", "Huge", "NotUtf8", "Endless",
        "Cancelled" };
    return names[int(fault)];
}

enum class Screen
{
    Login, // logging in loads the branch's promoter list
    View, // the branch's voucher balance view
    Transfer, // a voucher transfer from the main window
    Report, // a report printed to its preview
    UpdateCheck,
};

const char *nameOf(Screen screen)
{
    static const char *const names[] = { "Login", "View", "Transfer", "Report", "UpdateCheck" };
    return names[int(screen)];
}

constexpr auto Unreachable = "127.255.255.1"; // nothing listens there
constexpr auto TransferTarget = "/api/voucherPos/editCabVoucher/C01";
const QDate printedDay(2024, 5, 1);
constexpr auto ReportTarget = "/hasil/repVoucherCab/C01/2024-05-01/2024-05-01/1";

// The replies the screens get when nothing is wrong; each holds an "é" for the legacy encoding.
const char *const Promoters = R"({"data":[{"KodeID":"P01","Nama":"Asep","Area":"Bandung"},)"
                              R"({"KodeID":"P02","Nama":"Dédé","Area":"Garut"},)"
                              R"({"KodeID":"P03","Nama":"Siti","Area":"Depok"}]})";
const char *const BranchVouchers = R"({"DataF":[],"DataV":[{"Tanggal":"2024-01-01","VoucherID":"VC1"},)"
                                   R"({"Tanggal":"2024-01-02","VoucherID":"VCé2"}]})";
const char *const Accepted = R"({"Pesan":"OK","Ket":"Diterima é"})";
const char *const Transfers = R"({"data":[{"KodeID":"T1","Tanggal":"2024-05-01","Ket":"Stok é"},)"
                              R"({"KodeID":"T2","Tanggal":"2024-05-01","Ket":"Sekolah"},)"
                              R"({"KodeID":"T3","Tanggal":"2024-05-01","Ket":"Pameran"}]})";

// A loopback address of this test process where connections are taken and closed at once.
class ConnectionDropper
{
public:
    ConnectionDropper()
    {
        // 127.a.b.c is the fake server's; 127.(a+128).b.c is free for this process.
        QStringList parts = QString::fromStdString(testLoopbackAddress()).split(u'.');
        parts[1] = QString::number(parts[1].toInt() | 128);
        m_host = parts.join(u'.');
        for (int port : { 4991, 9902, 8080 }) {
            auto *server = new QTcpServer(&m_owner);
            if (!server->listen(QHostAddress(m_host), quint16(port)))
                throw std::runtime_error("cannot listen on " + m_host.toStdString());
            QObject::connect(server, &QTcpServer::newConnection, server, [server] {
                while (QTcpSocket *socket = server->nextPendingConnection()) {
                    socket->abort();
                    socket->deleteLater();
                }
            });
        }
    }
    const QString &host() const { return m_host; }

private:
    QObject m_owner;
    QString m_host;
};

// What the user saw of one try.
struct Seen
{
    QStringList messages;
    std::string diagnostic; // what went to standard output
    QStringList rows; // the rows the screen shows, one text per row
    bool previewShown = false;
    bool windowStayedOpen = false;
};

// What a case must show: the one message box (a part of its text; empty: none), the start of the
// one diagnostic line (empty: none), and the rows shown (-1: any that are a prefix of the whole).
struct Expected
{
    Screen screen;
    Fault fault;
    QString message;
    std::string diagnostic;
    int rows;
};

const QString refused = QStringLiteral("Tidak dapat terhubung ke server");
const QString tooSlow = QStringLiteral("tidak menjawab dalam 0.3 detik");
const QString http500 = QStringLiteral("HTTP/1.1 500 Internal Server Error");
const QString cut = QStringLiteral("Server menutup koneksi setelah");
const std::string cutLine = "HttpError: Server menutup koneksi setelah";
const QString notJson = QStringLiteral("JSON tidak valid");
const QString noData = QStringLiteral("Tida Ada Data...!");
const QString unreadable = QStringLiteral("Data dari server tidak dapat dibaca: JSON tidak valid");
const QString tooLarge = QStringLiteral("Jawaban server terlalu besar");
const QString cancelled = QStringLiteral("dibatalkan");
const QString notRecorded = QStringLiteral("transaksi voucher tidak tercatat");
const QString updateUnreachable = QStringLiteral("Server pembaruan tidak dapat dihubungi");
const QString updateUnreadable = QStringLiteral("Berkas kontrol pembaruan tidak dapat dibaca");

using F = Fault;
using S = Screen;
const Expected expectations[] = {
    // Logging in: a failed list request stops the login; a reply that breaks off keeps its rows
    // and says so in one diagnostic line.
    { S::Login, F::NothingListens, refused, {}, 0 },
    { S::Login, F::DropsConnection, refused, {}, 0 },
    { S::Login, F::TooSlow, tooSlow, {}, 0 },
    { S::Login, F::Http500, http500, {}, 0 },
    { S::Login, F::CutWithLength, {}, cutLine, -1 },
    { S::Login, F::CutInChunks, {}, cutLine, -1 },
    { S::Login, F::CutAtClose, {}, "JsonError: ", -1 },
    { S::Login, F::NotJson, {}, "JsonError: ", 0 },
    { S::Login, F::Huge, {}, {}, 3 },
    { S::Login, F::NotUtf8, {}, {}, 3 },
    { S::Login, F::Endless, tooLarge, {}, 0 },
    { S::Login, F::Cancelled, cancelled, {}, 0 },
    // The balance view: the error box over empty lists; a reply that breaks off keeps its rows.
    { S::View, F::NothingListens, refused, {}, 0 },
    { S::View, F::DropsConnection, refused, {}, 0 },
    { S::View, F::TooSlow, tooSlow, {}, 0 },
    { S::View, F::Http500, http500, {}, 0 },
    { S::View, F::CutWithLength, noData, cutLine, -1 },
    { S::View, F::CutInChunks, noData, cutLine, -1 },
    { S::View, F::CutAtClose, noData, "JsonError: ", -1 },
    { S::View, F::NotJson, {}, "JsonError: ", 0 },
    { S::View, F::Huge, {}, {}, 2 },
    { S::View, F::NotUtf8, {}, {}, 2 },
    { S::View, F::Endless, tooLarge, {}, 0 },
    { S::View, F::Cancelled, cancelled, {}, 0 },
    // A transfer that is not confirmed moves nothing and leaves the window open as typed. One whose
    // answer was lost after sending is settled by the balances read again: here they have not
    // moved, so it was not recorded.
    { S::Transfer, F::NothingListens, refused, {}, 0 },
    { S::Transfer, F::DropsConnection, refused, {}, 0 },
    { S::Transfer, F::TooSlow, tooSlow, {}, 0 },
    { S::Transfer, F::Http500, http500, {}, 0 },
    { S::Transfer, F::CutWithLength, cut, {}, 0 },
    { S::Transfer, F::CutInChunks, cut, {}, 0 },
    { S::Transfer, F::Endless, tooLarge, {}, 0 },
    { S::Transfer, F::Cancelled, cancelled, {}, 0 },
    { S::Transfer, F::CutAtClose, notJson, {}, 0 },
    { S::Transfer, F::NotJson, notJson, {}, 0 },
    { S::Transfer, F::Huge, QStringLiteral("Data Sudah Di-Update"), {}, 0 },
    { S::Transfer, F::NotUtf8, QStringLiteral("Data Sudah Di-Update"), {}, 0 },
    // A report whose rows cannot be had or read shows why and no preview (a reply cut at the
    // closing connection included: nothing tells it from a whole one, but it is no JSON).
    { S::Report, F::NothingListens, refused, {}, 0 },
    { S::Report, F::DropsConnection, refused, {}, 0 },
    { S::Report, F::TooSlow, tooSlow, {}, 0 },
    { S::Report, F::Http500, http500, {}, 0 },
    { S::Report, F::CutWithLength, cut, {}, 0 },
    { S::Report, F::CutInChunks, cut, {}, 0 },
    { S::Report, F::CutAtClose, unreadable, {}, 0 },
    { S::Report, F::NotJson, unreadable, {}, 0 },
    { S::Report, F::Huge, {}, {}, 3 },
    { S::Report, F::NotUtf8, {}, {}, 3 },
    { S::Report, F::Endless, tooLarge, {}, 0 },
    { S::Report, F::Cancelled, cancelled, {}, 0 },
    // The update check ends in a status event whose text the status panel and the wizard show.
    { S::UpdateCheck, F::NothingListens, updateUnreachable, {}, 0 },
    { S::UpdateCheck, F::DropsConnection, updateUnreachable, {}, 0 },
    { S::UpdateCheck, F::TooSlow, QStringLiteral("Server pembaruan tidak menjawab dalam 0.3 detik"),
        {}, 0 },
    { S::UpdateCheck, F::Http500, updateUnreachable + QStringLiteral(": HTTP 500"), {}, 0 },
    { S::UpdateCheck, F::CutWithLength, cut, {}, 0 },
    { S::UpdateCheck, F::CutInChunks, cut, {}, 0 },
    { S::UpdateCheck, F::CutAtClose, updateUnreadable, {}, 0 }, // its signature never came
    { S::UpdateCheck, F::NotJson, updateUnreadable, {}, 0 },
    { S::UpdateCheck, F::Huge, QStringLiteral("Berkas kontrol pembaruan terlalu besar"), {}, 0 },
    { S::UpdateCheck, F::NotUtf8, QStringLiteral("Program sudah versi terbaru"), {}, 0 },
};

// The reply with 50 MB more: a JSON member in front, or comment lines in a control file.
std::string huge(const std::string &reply)
{
    const std::string padding(50 << 20, 'x');
    if (reply.front() == '{')
        return "{\"Padding\":\"" + padding + "\"," + reply.substr(1);
    return reply + "\n; " + padding + "\n";
}

// The reply as a server that writes Windows-1252 sends it.
std::string legacy(std::string reply)
{
    for (std::size_t at; (at = reply.find("\xc3\xa9")) != std::string::npos;)
        reply.replace(at, 2, "\xe9");
    if (reply.front() != '{')
        reply += "\n; caf\xe9\n";
    return reply;
}

class FaultMatrixTest : public MainWindowFixture,
                        public ::testing::WithParamInterface<std::tuple<Screen, Fault>>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        server().reply("/api/proGetCab/pro/C01", Promoters);
        server().reply("/api/voucherGet/getProVoucher/C01",
            R"({"data":[{"Nama":"Cabang","Pemilik":"Ani"}],"totalV":120,"totalF":30})");
        server().reply("/api/voucherGet/getTotVoucher/P01", R"({"totalV":7,"totalF":2})");
        server().reply("/api/voucherGet/getList/C01", BranchVouchers);
        server().reply(TransferTarget, Accepted);
        server().reply(ReportTarget, Transfers);
        update = std::make_unique<SignedUpdate>(programVersion());
        update->addFile("README.txt", "sama");
        update->serveOn(server());
        copyTemplates(folder());
        holder = std::make_unique<TfReport>(dtModul().ConTemp);
    }

    void TearDown() override
    {
        qputenv("KORVAN_DEFAULT_SERVER", server().host().toUtf8());
        holder.reset();
        update.reset();
        MainWindowFixture::TearDown();
    }

    // The request of the screen the fault hits, and its answer when nothing is wrong.
    std::pair<std::string, std::string> request(Screen screen) const
    {
        switch (screen) {
        case Screen::Login:
            return { "/api/proGetCab/pro/C01", Promoters };
        case Screen::View:
            return { "/api/voucherGet/getList/C01", BranchVouchers };
        case Screen::Transfer:
            return { TransferTarget, Accepted };
        case Screen::Report:
            return { ReportTarget, Transfers };
        case Screen::UpdateCheck:
            break;
        }
        return { SignedUpdate::controlTarget(), update->controlText().toStdString() };
    }

    // Sends the screen's requests to `host`: the API of the data module, or the default server
    // address that the report and update servers are reached by.
    void pointAt(Screen screen, const QString &host)
    {
        if (screen == Screen::Report || screen == Screen::UpdateCheck)
            qputenv("KORVAN_DEFAULT_SERVER", host.toUtf8());
        else
            dtModul().sURlNode = QStringLiteral("http://%1:4991/api/").arg(host);
    }

    void install(Screen screen, Fault fault)
    {
        const auto [target, normal] = request(screen);
        const std::string half = normal.substr(0, normal.size() / 2);
        switch (fault) {
        case Fault::NothingListens:
            return pointAt(screen, Unreachable);
        case Fault::DropsConnection:
            return pointAt(screen, dropper.host());
        case Fault::TooSlow:
            setRequestTimeout(std::chrono::milliseconds(300));
            return server().stall(target);
        case Fault::Http500:
            return server().reply(target, "Internal Server Error", 500, "text/plain");
        case Fault::CutWithLength:
            return server().replyCut(target, half, FakeServer::Cut::AfterContentLength);
        case Fault::CutInChunks:
            return server().replyCut(target, half, FakeServer::Cut::InChunks);
        case Fault::CutAtClose:
            return server().replyCut(target, half, FakeServer::Cut::AtConnectionClose);
        case Fault::NotJson:
            return server().reply(
                target, "<html><body><h1>502 Bad Gateway</h1></body></html>", 200, "text/html");
        case Fault::Huge:
            return server().reply(target, huge(normal));
        case Fault::NotUtf8:
            return server().reply(target, legacy(normal), 200, "application/json");
        case Fault::Endless:
            setReplyLimit(8 << 20);
            return server().replyEndless(target);
        case Fault::Cancelled:
            batal = std::make_unique<WaitWindowWatch>(WaitWindowWatch::Action::PressBatal);
            return server().stall(target);
        }
    }

    void repair(Screen screen)
    {
        const auto [target, normal] = request(screen);
        pointAt(screen, server().host());
        setRequestTimeout(std::chrono::seconds(30));
        setReplyLimit(256 << 20);
        batal.reset();
        if (screen == Screen::UpdateCheck)
            update->serveOn(server());
        else
            server().reply(target, normal);
    }

    // Runs the screen's action as the user does and notes what was seen.
    Seen run(Screen screen)
    {
        messages.clear();
        testing::internal::CaptureStdout();
        Seen seen;
        switch (screen) {
        case Screen::Login:
            // The login's own request meets the fault too: its dialog says why and stays open
            // for another try, which the user declines.
            answerNextModal([](QWidget *login) {
                login->findChild<QLineEdit *>("EdUser")->setText("demo");
                login->findChild<QLineEdit *>("EdPass")->setText("demo");
                login->findChild<QPushButton *>("cmdOK")->click();
                if (login->isVisible())
                    login->close();
            });
            form->cmdLogin->click();
            seen.rows = visibleCodes();
            break;
        case Screen::View:
            answerNextModal([&](QWidget *view) {
                auto *grid = view->findChild<StringGrid *>("ASGJml");
                for (int row = 1; row <= grid->dataRowCount(); ++row)
                    seen.rows << grid->cell(2, row);
                view->close();
            }, [](QWidget *view) { return qobject_cast<ViewWindow *>(view)->hasLoaded(); });
            form->findChild<QPushButton *>("AdvGlassButton1")->click();
            break;
        case Screen::Transfer:
            answerNextModal([&](QWidget *modal) {
                auto *w = qobject_cast<TfEntVoucher *>(modal);
                ASSERT_TRUE(w);
                w->SkBayar->setText("3");
                w->SkFree->setText("1");
                w->EdDispos->setText("Jual");
                w->btnSave->click();
                seen.windowStayedOpen = w->isVisible();
                if (!seen.windowStayedOpen)
                    return;
                EXPECT_EQ(w->SkBayar->text(), "3") << "what the user typed stays";
                EXPECT_EQ(w->EdDispos->text(), "Jual");
                w->btnCancel->click();
            });
            form->findChild<QPushButton *>("AdvGlassButton2")->click();
            break;
        case Screen::Report: {
            TfRptVoucher window;
            window.show();
            QTest::mouseClick(window.optID1, Qt::LeftButton);
            window.EdTgl1->setDate(printedDay);
            const Printed printed = pressPreview(window);
            seen.previewShown = printed.shown;
            seen.windowStayedOpen = window.isVisible();
            for (int row = 0; row < printed.rows; ++row)
                seen.rows << QString::number(row);
            break;
        }
        case Screen::UpdateCheck: {
            Updater updater;
            QSignalSpy checked(&updater, &Updater::checked);
            updater.check();
            EXPECT_TRUE(checked.wait(20000)) << "the check ends";
            if (!checked.isEmpty())
                seen.messages << checked.first().first().value<UpdateEvent>().message;
            break;
        }
        }
        seen.diagnostic = testing::internal::GetCapturedStdout();
        seen.messages << messageTexts();
        return seen;
    }

    std::array<int, 4> balances() const
    {
        return { form->SalJml->value(), form->SalFre->value(), form->SaldoB->value(),
            form->SaldoF->value() };
    }

    int stagedRows()
    {
        StagingQuery count(dtModul().ConTemp);
        count.setSql("SELECT COUNT(*) FROM Tr_Voucher");
        count.open();
        return count.value(0, 0).toInt();
    }

    ConnectionDropper dropper;
    std::unique_ptr<WaitWindowWatch> batal;
    std::unique_ptr<SignedUpdate> update;
    std::unique_ptr<TfReport> holder;
};

const Expected &expectationFor(Screen screen, Fault fault)
{
    for (const Expected &e : expectations) {
        if (e.screen == screen && e.fault == fault)
            return e;
    }
    throw std::logic_error("no expectation");
}

// The rows a screen shows when nothing is wrong.
QStringList wholeRows(Screen screen)
{
    switch (screen) {
    case Screen::Login:
        return { "P01", "P02", "P03" };
    case Screen::View:
        return { "VC1", QStringLiteral("VCé2") };
    case Screen::Report:
        return { "0", "1", "2" };
    default:
        return {};
    }
}

} // namespace

TEST_P(FaultMatrixTest, TheUserIsToldTheWindowStaysUsableAndNothingIsLost)
{
    const auto [screen, fault] = GetParam();
    if (screen != Screen::Login)
        logIn();
    const std::array<int, 4> before = balances();

    install(screen, fault);
    const Seen seen = run(screen);
    // Now and then Qt ends a chunked body that broke off as if it were whole; then only the
    // reader can tell, as with a body that the closing connection ends.
    const bool endedAsWhole = fault == Fault::CutInChunks
        && !QString::fromStdString(seen.diagnostic).contains(cut)
        && !seen.messages.join(u'|').contains(cut);
    const Expected &expected = expectationFor(screen, endedAsWhole ? Fault::CutAtClose : fault);

    if (expected.message.isEmpty()) {
        EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.join(" | ").toStdString();
    } else {
        ASSERT_EQ(seen.messages.size(), 1) << seen.messages.join(" | ").toStdString();
        EXPECT_TRUE(seen.messages[0].contains(expected.message))
            << seen.messages[0].toStdString();
        EXPECT_FALSE(seen.messages[0].contains("/api/")) << "no address with its path";
    }
    if (expected.diagnostic.empty()) {
        EXPECT_EQ(seen.diagnostic, "");
    } else {
        EXPECT_EQ(seen.diagnostic.rfind(expected.diagnostic, 0), 0u) << seen.diagnostic;
        EXPECT_EQ(std::count(seen.diagnostic.begin(), seen.diagnostic.end(), '\n'), 1);
    }
    const QStringList whole = wholeRows(screen);
    if (expected.rows < 0) {
        // The rows before the fault stay; the last one may have been begun before its value.
        ASSERT_LE(seen.rows.size(), whole.size());
        for (qsizetype row = 0; row < seen.rows.size(); ++row) {
            const bool begun = row == seen.rows.size() - 1 && seen.rows[row].isEmpty();
            EXPECT_TRUE(begun || seen.rows[row] == whole[row]) << row << ": " << seen.rows[row].toStdString();
        }
    } else {
        EXPECT_EQ(seen.rows, whole.mid(0, expected.rows));
    }
    if (fault == Fault::NotUtf8 && screen == Screen::Login) {
        EXPECT_EQ(form->asgData->cell(1, 2), QStringLiteral("Dédé")) << "read as Windows-1252";
    }

    // Nothing is lost: a transfer not confirmed moves nothing, a print leaves no rows behind.
    const bool confirmed = screen == Screen::Transfer && seen.windowStayedOpen == false;
    if (screen == Screen::Transfer) {
        EXPECT_LE(server().requests("POST").size(), 1u) << "never sent twice";
        const bool answerLost = expected.fault == Fault::TooSlow
            || expected.fault == Fault::CutWithLength || expected.fault == Fault::CutInChunks
            || expected.fault == Fault::Endless || expected.fault == Fault::Cancelled;
        EXPECT_EQ(seen.messages.join(u'|').contains(notRecorded), answerLost)
            << "a lost answer is settled by the balances";
        EXPECT_EQ(seen.windowStayedOpen, !expected.message.contains("Di-Update"));
        const std::array<int, 4> moved { before[0] + 3, before[1] + 1, before[2] - 3, before[3] - 1 };
        EXPECT_EQ(balances(), confirmed ? moved : before);
    }
    if (screen == Screen::Report) {
        EXPECT_EQ(seen.previewShown, expected.message.isEmpty());
        EXPECT_TRUE(seen.windowStayedOpen);
        EXPECT_EQ(stagedRows(), 0);
    }

    // The window stays usable: once the fault is gone the same action works.
    repair(screen);
    if (screen == Screen::Login && form->pnMenu->isVisible())
        form->cmdLogin2->click();
    const Seen again = run(screen);
    const QString expectedAgain = screen == Screen::Transfer
        ? QStringLiteral("Data Sudah Di-Update")
        : screen == Screen::UpdateCheck ? QStringLiteral("Program sudah versi terbaru")
                                        : QString();
    if (expectedAgain.isEmpty()) {
        EXPECT_TRUE(again.messages.isEmpty()) << again.messages.join(" | ").toStdString();
    } else {
        ASSERT_EQ(again.messages.size(), 1) << again.messages.join(" | ").toStdString();
        EXPECT_TRUE(again.messages[0].startsWith(expectedAgain)) << again.messages[0].toStdString();
    }
    EXPECT_EQ(again.rows, whole);
}

INSTANTIATE_TEST_SUITE_P(Waits, FaultMatrixTest,
    ::testing::Combine(
        ::testing::Values(Screen::Login, Screen::View, Screen::Transfer, Screen::Report),
        ::testing::Values(Fault::Endless, Fault::Cancelled)),
    [](const auto &info) {
        return std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
    });

INSTANTIATE_TEST_SUITE_P(Matrix, FaultMatrixTest,
    ::testing::Combine(::testing::Values(Screen::Login, Screen::View, Screen::Transfer,
                           Screen::Report, Screen::UpdateCheck),
        ::testing::Values(Fault::NothingListens, Fault::DropsConnection, Fault::TooSlow,
            Fault::Http500, Fault::CutWithLength, Fault::CutInChunks, Fault::CutAtClose,
            Fault::NotJson, Fault::Huge, Fault::NotUtf8)),
    [](const auto &info) {
        return std::string(nameOf(std::get<0>(info.param))) + "_"
            + nameOf(std::get<1>(info.param));
    });

namespace {

// Faults of the machine rather than the server: they reach the report print and the update.
class MachineFaultTest : public FaultMatrixTest
{
protected:
    Printed print()
    {
        messages.clear();
        TfRptVoucher window;
        window.show();
        QTest::mouseClick(window.optID1, Qt::LeftButton);
        window.EdTgl1->setDate(printedDay);
        const Printed printed = pressPreview(window);
        EXPECT_TRUE(window.isVisible()) << "the window stays open for another try";
        return printed;
    }
};

} // namespace

TEST_F(MachineFaultTest, APrintThatCannotRunSaysWhyAndWorksOnceTheCauseIsGone)
{
    logIn();
    const QString staging = dtModul().ConTemp.path();
    const QString templateFile = QDir(folder()).filePath("Report/DafVoucher.fr3");
    std::unique_ptr<sqlite::Connection> locker;
    struct Case
    {
        const char *what;
        std::function<void()> cause, remove;
        QString message; // a part of the one error box
    };
    const Case cases[] = {
        { "the template is missing", [&] { ASSERT_TRUE(QFile::remove(templateFile)); },
            [&] { copyTemplates(folder()); }, QStringLiteral("DafVoucher.fr3") },
        { "another program holds a write lock on the staging database",
            [&] {
                locker = std::make_unique<sqlite::Connection>(
                    staging, sqlite::Connection::Mode::OpenExisting);
                locker->exec("BEGIN EXCLUSIVE");
            },
            [&] { locker.reset(); }, QStringLiteral("DtTmp.mdb: database is locked") },
        { "the staging database could not be made in the program folder",
            [&] {
                dtModul().ConTemp.removeDatabase();
                setProgramFolder(QDir(folder()).filePath("not/there"));
                EXPECT_FALSE(dtModul().ConTemp.CreateDbPR());
                setProgramFolder(folder());
            },
            [&] {
                // As at the next start: the name claimed in the missing folder is given up.
                dtModul().ConTemp.removeDatabase();
                ASSERT_TRUE(dtModul().ConTemp.CreateDbPR());
            },
            QStringLiteral("mdb: database tidak terbuka") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.cause();
        const Printed failed = print();
        EXPECT_FALSE(failed.shown);
        ASSERT_EQ(messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(c.message)) << messages[0].text.toStdString();
        c.remove();
        const Printed printed = print();
        EXPECT_TRUE(printed.shown);
        EXPECT_EQ(printed.rows, 3);
        EXPECT_TRUE(messages.empty()) << messageTexts().join(" | ").toStdString();
    }
}

TEST_F(MachineFaultTest, ASecondCopyInTheSameFolderPrintsWithoutTouchingTheFirstOnesRows)
{
    logIn();
    // The copy that started first holds DtTmp.mdb; this one stages beside it in a file of its own.
    StagingConnection first;
    dtModul().ConTemp.removeDatabase();
    ASSERT_TRUE(first.CreateDbPR());
    ASSERT_TRUE(dtModul().ConTemp.CreateDbPR());
    ASSERT_NE(first.path(), dtModul().ConTemp.path());
    first.connect();
    first.cmdTemp("INSERT INTO Tr_Voucher (KodeID) VALUES ('printing')");

    const Printed printed = print();
    EXPECT_TRUE(printed.shown);
    EXPECT_EQ(printed.rows, 3);
    EXPECT_TRUE(messages.empty()) << messageTexts().join(" | ").toStdString();
    StagingQuery rows(first);
    rows.setSql("SELECT KodeID FROM Tr_Voucher");
    rows.open();
    ASSERT_EQ(rows.rowCount(), 1) << "the first copy's rows stay";
    EXPECT_EQ(rows.value(0, 0), "printing");
    first.removeDatabase();
}

TEST_F(MachineFaultTest, AnUnwritableProgramFolderStillChecksButDownloadsNothing)
{
    SignedUpdate newer(QVersionNumber({ programVersion().majorVersion() + 1 }));
    newer.addFile("README.txt", "baru");
    newer.serveOn(server());
    setProgramFolder(QDir(folder()).filePath("not/there"));
    Updater updater;
    QSignalSpy checked(&updater, &Updater::checked);
    updater.check();
    ASSERT_TRUE(checked.wait(20000));
    const auto event = checked.first().first().value<UpdateEvent>();
    EXPECT_EQ(event.status, UpdateStatus::Available);
    EXPECT_TRUE(event.message.contains("Folder program tidak dapat ditulis")) << event.message.toStdString();
    QSignalSpy downloaded(&updater, &Updater::downloaded);
    updater.download();
    ASSERT_TRUE(downloaded.count() == 1 || downloaded.wait(20000));
    const auto failure = downloaded.first().first().value<std::optional<UpdateEvent>>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, UpdateStatus::Failed);
    setProgramFolder(folder());
}
