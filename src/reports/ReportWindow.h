#pragma once

#include "reports/ReportChoice.h"
#include "reports/ReportKinds.h"

#include <QDialog>

class Panel;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The window every report prints from: the user chooses one day or a period and, where the report
// offers it, one promoter instead of the whole branch, then presses "&Preview". The window empties
// its staging table, fetches the rows from the server, stages them, shows the preview of its
// template and empties the table again. Destroyed when it closes.
//
// Keys: Enter moves to the next control and never prints; "&Preview" prints with Alt+P or Space;
// Escape closes.
class ReportWindow : public QDialog
{
    Q_OBJECT

public:
    // `pKom` is the report's module-level promoter caption, kept from one opening to the next.
    ReportWindow(const ReportKind &kind, QString &pKom, QWidget *parent = nullptr);

    // What the controls say now.
    ReportChoice choice() const;

    // The print: stage the rows of the chosen day or period and show the preview. A request that
    // fails leaves nothing staged and shows no preview; the window stays open.
    void Preview();

    // The report variables (the engine's callback); other names stay unanswered.
    void Get_Value(const QString &name, QVariant &value) const;

    Panel *pnMain;
    QGroupBox *pnPer;
    QRadioButton *optID1; // "Date"
    QRadioButton *optID2; // "Periode"
    QLabel *lblTgl1, *lblTgl2;
    QDateEdit *EdTgl1, *EdTgl2;
    QPushButton *chkAll; // "All" / "Promotor"
    QLineEdit *EdCabID;
    QToolButton *btnCabID; // the code box's button: the promoter picker
    QPushButton *btnPreview, *btnClose;

protected:
    const ReportKind &kind() const { return m_kind; }
    ReportServers servers() const;
    // Step 5 of the print: fetches the rows and stages them. The four reports ask one address.
    virtual void stageRows(const ReportChoice &choice);
    // Fetches `aURL` and stages its reply; a reply the table cannot take as a whole says so in a
    // message box, and the rows staged before stay.
    void Ambil_Dt(const QString &aURL);

    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPeriod();
    QWidget *buildPromoter();
    QWidget *buildBottomBar();
    void FormShow();
    void EdCabIDClickBtn();
    // Step 10 of the print, whatever happened before it.
    void emptyStaging() noexcept;

    const ReportKind &m_kind;
    QString &m_pKom;
    bool m_shown = false;
};
