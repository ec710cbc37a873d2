// Renders the main window and the report preview against a running development server into PNG
// files, so the README's pictures always show the program as it is. Run through
// `./dev screenshots`.
#include "Driving.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "app/TfDtModul.h"
#include "main/TfMainForm.h"
#include "net/Http.h"
#include "reports/TfReport.h"
#include "reports/staging/RowStager.h"
#include "ui/StringGrid.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>

#include <cstdio>

namespace {

bool save(QWidget *window, const QString &path)
{
    QCoreApplication::processEvents();
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The branch's promoters with their voucher balances, staged as a report window stages its rows.
void stagePromoters(const TfMainForm &form)
{
    fDtModul->ConTemp.connect();
    fDtModul->ConTemp.cmdTemp(QStringLiteral("DELETE FROM Tr_Promotor"));
    RowStager stager(fDtModul->ConTemp, QStringLiteral("Tr_Promotor"),
        { "KodeID", "Nama", "Pemilik", "Phone", "Email", "Area", "Jumlah", "Free" });
    const RowSet &promoters = form.asgData->grid().rows();
    for (int row = 0; row < promoters.rowCount(); ++row) {
        using namespace api::promoter;
        const QString code = promoters.cell(row, KodeID);
        const api::VoucherTotals held = api::readPromoterBalance(
            getUrlBytes(api::promoterBalanceUrl(fDtModul->sURlNode, code)));
        stager.setText("KodeID", fDtModul->pm_Kode);
        stager.setText("Nama", code);
        stager.setText("Pemilik", promoters.cell(row, Nama));
        stager.setText("Phone", promoters.cell(row, Phone));
        stager.setText("Email", promoters.cell(row, Email));
        stager.setText("Area", promoters.cell(row, Area));
        stager.setText("Jumlah", held.totalV);
        stager.setText("Free", held.totalF);
        stager.post();
    }
    stager.commit();
}

// The demo report over the staged promoters, shown by the report holder as a report window
// shows it; the preview is saved once its first page is drawn.
bool savePreview(TfReport &report, const QString &path)
{
    const QLocale english(QLocale::English);
    const QDate today = QDate::currentDate();
    report.setVariableCallback([&](const QString &name, QVariant &value) {
        if (name == QLatin1StringView("FrTempat"))
            value = QStringLiteral("Jakarta, ")
                + english.toString(today, QStringLiteral("dd-MMMM-yyyy"));
        else if (name == QLatin1StringView("FrPer"))
            value = QStringLiteral("Periode : %1 s/d %2")
                        .arg(english.toString(QDate(today.year(), today.month(), 1),
                                 QStringLiteral("dd-MMM-yyyy")),
                            english.toString(today, QStringLiteral("dd-MMM-yyyy")));
        else if (name == QLatin1StringView("FrKom"))
            value = QStringLiteral("Promotor: All");
        else if (name == QLatin1StringView("FrJml"))
            value = 0.0;
    });
    report.qTrRep.setSql(QStringLiteral("SELECT * FROM Tr_Promotor"));
    report.qTrRep.open();
    report.loadTemplate(QStringLiteral("Report/Demo.fr3"));
    bool ok = false;
    const driving::ModalAnswer shot([&](QWidget *preview) {
        preview->setGeometry(0, 0, 1100, 760);
        ok = save(preview, path);
        preview->close();
    });
    report.showReport();
    report.qTrRep.close();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    TfMainForm form;
    TfDtModul dtModul;
    TfReport report(dtModul.ConTemp);
    form.show();
    form.setWindowState(Qt::WindowNoState);
    form.resize(1366, 768);
    if (!driving::waitFor([&] { return form.lblKet->text() != QLatin1String("lblKet"); })) {
        std::fprintf(stderr, "the main window never checked the connection\n");
        return 1;
    }
    bool ok = save(&form, out.filePath("main-logged-out.png"));

    ok = driving::logIn(form) && ok;
    ok = save(&form, out.filePath("main-logged-in.png")) && ok;

    stagePromoters(form);
    ok = savePreview(report, out.filePath("report-preview.png")) && ok;
    return ok ? 0 : 1;
}
