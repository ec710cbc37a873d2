/*
 * Drives the main window's promoter panel against the fake server. A test chooses a listed
 * promoter and presses btnSave, which puts the form in edit mode. It then types into the panel and
 * presses AdvGlassButton7 to post to proPost/editCab, or AdvGlassButton8 to cancel. Each test
 * checks the posted JSON, the message boxes, the grid row of the edited code and whether edit mode
 * ended. AdvGlassButton5 and AdvGlassButton6 open the province and city pickers. Tests answer
 * those pickers ahead of the click with chooseInPicker or answerNextModal.
 */
#include "MainWindowFixture.h"

#include "api/Replies.h"
#include "ui/Controls.h"
#include "ui/StringGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Four listed promoters. P01 is a complete row. P02 has the text "null" as its area and empty
// institution, gender and birth date. P03 has the institution "Null", no province and Aktif "0".
// P04 is born on a leap day.
const char *const Promoters = R"({"data":[
 {"KodeID":"P01","Nama":"Asep","Area":"Bandung","Pemilik":"Asep","Phone":"0812","Email":"a@x.id",
  "Lembaga":"LPK Maju","Propinsi":"32_Jawa Barat","Aktif":"1","Kelamin":"L","TglLahir":"1990-07-05"},
 {"KodeID":"P02","Nama":"Zaenal","Area":"null","Pemilik":"Zae","Lembaga":"","Propinsi":"32_Jawa Barat",
  "Aktif":"1","Kelamin":"","TglLahir":""},
 {"KodeID":"P03","Nama":"Budi","Area":"Depok","Pemilik":"Budi","Lembaga":"Null","Propinsi":"",
  "Aktif":"0","Kelamin":"P","TglLahir":"1985-01-31"},
 {"KodeID":"P04","Nama":"Cici","Area":"Garut","Pemilik":"Cici","Lembaga":"LPK","Propinsi":"",
  "Aktif":"1","Kelamin":"P","TglLahir":"2000-02-29"}]})";

using namespace api::promoter;

class PromoterEditTest : public MainWindowFixture
{
protected:
    // Every path the tests use is answered before logIn. P99 also gets a total and an edit reply,
    // so that saving an unlisted code still gets an answer.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        server().reply("/api/proGetCab/pro/C01", Promoters);
        server().reply(
            "/api/voucherGet/getProVoucher/C01", R"({"data":[],"totalV":120,"totalF":30})");
        for (const char *code : { "P01", "P02", "P03", "P04", "P99" }) {
            server().reply(
                std::string("/api/voucherGet/getTotVoucher/") + code, R"({"totalV":1,"totalF":1})");
            server().reply(std::string("/api/proPost/editCab/") + code, R"({"pesan":"OK"})");
        }
        server().reply("/api/kota/propinsi",
            R"({"data":[{"Id":"11","Nama":"Aceh"},{"Id":"32","Nama":"Jawa Barat"}]})");
        server().reply("/api/kota/kota/11",
            R"({"data":[{"Id":"1101","Nama":"Banda Aceh"},{"Id":"1102","Nama":"Sabang"}]})");
        logIn();
        // The order counts as well, since QStringList equality compares position by position.
        ASSERT_EQ(visibleCodes(), (QStringList { "P01", "P02", "P03", "P04" }));
    }

    QPushButton *button(const char *name) { return form->findChild<QPushButton *>(name); }

    // Edit mode means all five states hold together: save panel shown, edit panel and menu bar
    // hidden, input panel enabled and data panel disabled.
    bool inEditMode() const
    {
        return form->pnSave->isVisible() && !form->pnEdit->isVisible() && !form->MMenu->isVisible()
            && form->pnInput->isEnabled() && !form->pnData->isEnabled();
    }

    // Finds a row by promoter code rather than by grid position, so sorting or filtering does not
    // change which row is read.
    QStringList rowOf(const QString &code) const { return rowsByCode().at(code); }
};

} // namespace

TEST_F(PromoterEditTest, SavingPostsThePanelAndWritesItIntoThePromotersRow)
{
    clickPromoter("P01");
    button("btnSave")->click();
    ASSERT_TRUE(inEditMode());
    EXPECT_FALSE(form->EdKode->isEnabled());
    EXPECT_FALSE(form->EdNama->isEnabled());
    EXPECT_FALSE(form->chkAktif->isEnabled());

    const QString owner = QString::fromUtf8("Bu \"Ani\" \\ Dédé\t\u0001 日本 😀");
    form->EdPemilik->setText(owner);
    form->EdPhone->setText("0899");
    form->EdArea->setText(" Cimahi ");
    form->chkW->setChecked(true);
    form->EdTgl1->setDate(QDate(1991, 2, 3));
    button("AdvGlassButton7")->click();

    ASSERT_EQ(server().requests("POST").size(), 1u);
    const FakeServer::Request post = server().requests("POST")[0];
    EXPECT_EQ(post.target, "/api/proPost/editCab/P01");
    EXPECT_EQ(post.contentType, "application/json");
    EXPECT_EQ(post.accept, "*/*");
    // The body is compared as one string, so the key order counts, and so does the absence of
    // Aktif. The checked chkW goes out as Kelamin "P", and the date as yyyy-MM-dd. The area goes
    // out trimmed, while the row below keeps the blanks.
    EXPECT_EQ(post.body,
        R"({"KodeID":"P01","Nama":"Asep","Pemilik":"Bu \"Ani\" \\ Dédé\t\u0001 日本 😀",)"
        R"("Phone":"0899","Email":"a@x.id","Lembaga":"LPK Maju","Area":"Cimahi",)"
        R"("Propinsi":"32_Jawa Barat","Kelamin":"P","TglLahir":"1991-02-03"})");

    EXPECT_EQ(messageTexts(), QStringList { "Data Sudah Di-Update" });
    EXPECT_EQ(messages[0].title, "Korvan FingerPrint");
    const QStringList row = rowOf("P01");
    EXPECT_EQ(row[Pemilik], owner);
    EXPECT_EQ(row[Phone], "0899");
    EXPECT_EQ(row[Area], " Cimahi ") << "the row keeps the area untrimmed";
    EXPECT_EQ(row[Kelamin], "P");
    EXPECT_EQ(row[TglLahir], "1991-02-03");
    EXPECT_EQ(row[Aktif], "1");
    EXPECT_EQ(row[Lembaga], "LPK Maju");
    EXPECT_FALSE(inEditMode());
    EXPECT_TRUE(form->MMenu->isVisible());
    EXPECT_TRUE(form->pnEdit->isVisible());
}

TEST_F(PromoterEditTest, EmptyValuesTravelAsPlaceholdersButTheRowGetsWhatThePanelShows)
{
    clickPromoter("P02");
    button("btnSave")->click();
    form->EdArea->setText("   ");
    ASSERT_EQ(ui::optionalDate(form->EdTgl1), QDate()) << "no birth date";
    ASSERT_FALSE(form->chkP->isChecked() || form->chkW->isChecked()) << "no gender";
    button("AdvGlassButton7")->click();

    ASSERT_EQ(server().requests("POST").size(), 1u);
    // The blank institution and the blank area, after trimming, travel as "--". The missing date
    // travels as "1899/12/30" with slashes. Phone, Email and Kelamin go as empty strings.
    EXPECT_EQ(server().requests("POST")[0].body,
        R"({"KodeID":"P02","Nama":"Zaenal","Pemilik":"Zae","Phone":"","Email":"","Lembaga":"--",)"
        R"("Area":"--","Propinsi":"32_Jawa Barat","Kelamin":"","TglLahir":"1899/12/30"})");
    EXPECT_EQ(form->Lembaga, "--") << "the institution stays \"--\" until another row is chosen";
    const QStringList row = rowOf("P02");
    EXPECT_EQ(row[Area], "   ");
    EXPECT_EQ(row[TglLahir], "") << "still no birth date";
    EXPECT_EQ(row[Kelamin], "");
    EXPECT_EQ(row[Lembaga], "") << "the institution's cell is not written";
}

TEST_F(PromoterEditTest, ARefusedOrFailedSaveKeepsEditModeAndEverythingTyped)
{
    // A readable pesan other than OK, including an empty one, is a Task refusal. An HTTP error, a
    // reply without the lowercase pesan member, or non-JSON gives an Error. An empty expected
    // message leaves the text unchecked.
    const ReplyAndMessage cases[] = {
        { R"({"pesan":"NO"})", 200, ui::MessageKind::Task, "Data promotor ditolak server: NO" },
        { R"({"pesan":""})", 200, ui::MessageKind::Task, "Data promotor ditolak server: " },
        { "gone", 500, ui::MessageKind::Error, "HTTP/1.1 500 Internal Server Error" },
        { R"({"Pesan":"OK"})", 200, ui::MessageKind::Error,
            "Balasan server tidak memuat member \"pesan\"" },
        { "<html>", 200, ui::MessageKind::Error, "" },
    };
    clickPromoter("P03");
    const QStringList before = rowOf("P03");
    button("btnSave")->click();
    form->EdPemilik->setText("Pak Budi Baru");
    form->EdEmail->setText("budi@x.id");
    for (const ReplyAndMessage &c : cases) {
        SCOPED_TRACE(c.reply);
        messages.clear();
        // Only the reply changes between rounds; the panel keeps what was typed, so each click
        // posts the same values.
        server().reply("/api/proPost/editCab/P03", c.reply, c.status);
        button("AdvGlassButton7")->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, c.kind);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages[0].text, c.message);
        }
        EXPECT_TRUE(inEditMode());
        EXPECT_EQ(form->EdPemilik->text(), "Pak Budi Baru");
        EXPECT_EQ(form->EdEmail->text(), "budi@x.id");
        EXPECT_EQ(rowOf("P03"), before);
    }

    // After all those failures a plain OK still saves, which shows the form stayed usable.
    server().reply("/api/proPost/editCab/P03", R"({"pesan":"OK"})");
    button("AdvGlassButton7")->click();
    EXPECT_EQ(rowOf("P03")[Pemilik], "Pak Budi Baru") << "the user can try again";
    EXPECT_FALSE(inEditMode());
}

TEST_F(PromoterEditTest, AnEditWhoseAnswerWasLostSaysTheOutcomeIsUnknownAndKeepsEditMode)
{
    clickPromoter("P03");
    const QStringList before = rowOf("P03");
    button("btnSave")->click();
    form->EdPemilik->setText("Pak Budi Baru");
    // The answer is cut off after its headers. The message must report how much of the body
    // arrived and that the outcome is unknown.
    server().loseAnswer("/api/proPost/editCab/P03", FakeServer::Loss::CutAfterHeaders, [] {});
    button("AdvGlassButton7")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Task);
    EXPECT_TRUE(messages[0].text.contains("Server menutup koneksi setelah 0 dari 15 byte"))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("Hasilnya tidak diketahui"));
    EXPECT_TRUE(inEditMode()) << "saving the same edit again is harmless";
    EXPECT_EQ(form->EdPemilik->text(), "Pak Budi Baru");
    EXPECT_EQ(rowOf("P03"), before) << "no row is written on a guess";
    // The lost answer is not sent again.
    EXPECT_EQ(server().requests("POST").size(), 1u);
}

TEST_F(PromoterEditTest, TheWriteBackReachesTheEditedPromoterWhereverItsRowStands)
{
    struct Case
    {
        const char *what;
        std::function<void(TfMainForm &)> arrange; // after the promoter is chosen
    };
    const Case cases[] = {
        { "sorted by name",
            [](TfMainForm &f) { f.asgData->horizontalHeader()->sectionClicked(Nama); } },
        { "narrowed down", [](TfMainForm &f) { QTest::keyClicks(f.Edit2, "i"); } }, // Cici, Zaenal
        { "moved by keyboard",
            [](TfMainForm &f) {
                f.asgData->setFocus();
                QTest::keyClick(f.asgData, Qt::Key_Down);
                QTest::keyClick(f.asgData, Qt::Key_Down);
            } },
    };
    // Each case clears the filter, sorts by name and chooses P04. It then changes the sort, the
    // filter or the current row before saving. A write-back aimed at the current grid position
    // would therefore hit another promoter.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form->Edit2->clear();
        form->asgData->horizontalHeader()->sectionClicked(Nama); // Asep, Budi, Cici, Zaenal
        clickPromoter("P04");
        c.arrange(*form);
        const auto before = rowsByCode();
        button("btnSave")->click();
        const QString owner = QStringLiteral("Bu Cici (%1)").arg(c.what);
        form->EdPemilik->setText(owner);
        button("AdvGlassButton7")->click();

        const auto after = rowsByCode();
        for (const auto &[code, row] : before) {
            SCOPED_TRACE(code.toStdString());
            if (code == "P04") {
                EXPECT_EQ(after.at(code)[Pemilik], owner);
            } else {
                EXPECT_EQ(after.at(code), row) << "another promoter's row changed";
            }
        }
    }
}

// EdKode is disabled, but setText still changes it. The post goes to P99, and with no row for that
// code the grid stays as it was.
TEST_F(PromoterEditTest, APromoterNoLongerListedGetsNoRowWritten)
{
    const auto before = rowsByCode();
    button("btnSave")->click();
    form->EdKode->setText("P99");
    form->EdPemilik->setText("Nobody");
    button("AdvGlassButton7")->click();
    EXPECT_EQ(server().requests("POST").back().target, "/api/proPost/editCab/P99");
    EXPECT_EQ(rowsByCode(), before);
}

TEST_F(PromoterEditTest, CancelLeavesEditModeWithoutSendingAndKeepsThePanel)
{
    const auto before = rowsByCode();
    button("btnSave")->click();
    form->EdPhone->setText("000");
    button("AdvGlassButton8")->click();
    EXPECT_FALSE(inEditMode());
    EXPECT_TRUE(form->MMenu->isVisible());
    EXPECT_EQ(form->EdPhone->text(), "000");
    EXPECT_TRUE(server().requests("POST").empty());
    EXPECT_EQ(rowsByCode(), before);
}

// Hiding the menu bar moved every panel up by its height, under the user's pointer.
TEST_F(PromoterEditTest, EditModeHidesTheMenuBarWithoutMovingThePanels)
{
    clickPromoter("P01");
    // Pending events are processed first because the layout moves only after the menu bar's
    // visibility changes. The function records the global top-left of the top panel and of the
    // grid.
    const auto where = [this] {
        QCoreApplication::processEvents(); // the layout follows the menu bar
        return std::pair { form->pnAtas->mapToGlobal(QPoint()),
            form->asgData->mapToGlobal(QPoint()) };
    };
    const auto before = where();
    button("btnSave")->click();
    ASSERT_TRUE(inEditMode());
    EXPECT_EQ(where(), before);
    button("AdvGlassButton8")->click();
    ASSERT_TRUE(form->MMenu->isVisible());
    EXPECT_EQ(where(), before);
}

TEST_F(PromoterEditTest, TheProvinceAndAreaComeFromTheRegionPicker)
{
    clickPromoter("P01");
    button("btnSave")->click();
    chooseInPicker("Aceh");
    button("AdvGlassButton5")->click();
    EXPECT_EQ(form->EdProID->text(), "11");
    EXPECT_EQ(form->EdProNm->text(), "Aceh");

    chooseInPicker("Sabang");
    button("AdvGlassButton6")->click();
    // The city request takes the province ID just picked, 11, not the promoter's original 32.
    EXPECT_EQ(server().requests().back().target, "/api/kota/kota/11");
    EXPECT_EQ(form->EdArea->text(), "Sabang");
    EXPECT_EQ(form->EdProNm->text(), "Aceh") << "a city leaves the province as it is";

    answerNextModal([](QWidget *picker) { QTest::keyClick(picker, Qt::Key_Escape); });
    button("AdvGlassButton6")->click();
    EXPECT_EQ(form->EdArea->text(), "Sabang") << "cancelled: nothing changes";
    EXPECT_TRUE(messages.empty());
}

// The picker's Enter once blanked the province, wrote the previous province into the area and
// kept a city of the old province beside a new one.
TEST_F(PromoterEditTest, TheRegionPickerNeverBlanksOrMixesUpThePromotersRegion)
{
    clickPromoter("P01"); // 32 Jawa Barat, Bandung
    button("btnSave")->click();
    // Types into the picker's search box and presses Return, which must not close the picker.
    // Escape then cancels, and a cancelled picker must leave all three region fields alone.
    const auto enterThenCancel = [](const char *typed) {
        answerNextModal([typed](QWidget *picker) {
            auto *search = picker->findChild<QLineEdit *>("Edit1");
            QTest::keyClicks(search, typed);
            QTest::keyClick(search, Qt::Key_Return);
            EXPECT_TRUE(picker->isVisible());
            QTest::keyClick(search, Qt::Key_Escape);
        });
    };
    enterThenCancel("jawa t");
    button("AdvGlassButton5")->click();
    EXPECT_EQ(form->EdProID->text(), "32");
    EXPECT_EQ(form->EdProNm->text(), "Jawa Barat");
    EXPECT_EQ(form->EdArea->text(), "Bandung");

    chooseInPicker("Jawa Barat");
    button("AdvGlassButton5")->click();
    // Picking the province already set keeps its city; picking a different one, as next, clears
    // the area.
    EXPECT_EQ(form->EdArea->text(), "Bandung") << "the same province keeps its city";

    chooseInPicker("Aceh");
    button("AdvGlassButton5")->click();
    EXPECT_EQ(form->EdProID->text(), "11");
    EXPECT_EQ(form->EdArea->text(), "") << "a city of Jawa Barat does not stay beside Aceh";

    server().reply("/api/kota/kota/11", R"({"data":[]})");
    enterThenCancel("");
    button("AdvGlassButton6")->click();
    EXPECT_EQ(form->EdArea->text(), "") << "not the province chosen before";
    EXPECT_EQ(form->EdProNm->text(), "Aceh");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PromoterEditTest, NoCitiesAreAskedForWithoutAProvince)
{
    clickPromoter("P03"); // no province
    button("btnSave")->click();
    // Blank IDs, and IDs made only of dashes, underscores and spaces, all stop the city lookup
    // with a message. The request count taken before the click shows that nothing was sent.
    for (const char *id : { "", "--", "__", "  -- ", " " }) {
        SCOPED_TRACE(id);
        messages.clear();
        form->EdProID->setText(id);
        const std::size_t asked = server().requests().size();
        button("AdvGlassButton6")->click();
        EXPECT_EQ(messageTexts(), QStringList { "Propinsi ID, Belum Ada" });
        EXPECT_EQ(messages[0].title, "Korvan FingerPrint");
        EXPECT_EQ(server().requests().size(), asked);
    }
}
