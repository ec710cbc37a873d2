#pragma once

#include "reports/staging/StagingConnection.h"

#include <QObject>
#include <QString>

// The data module: the configuration globals, the session values and the staging connection that
// every screen reads. One instance, fDtModul, lives from start-up to the end of the program.
class TfDtModul final : public QObject
{
    Q_OBJECT

public:
    explicit TfDtModul(QObject *parent = nullptr);
    ~TfDtModul() override;

    // Reads both hosts from BD1.ini, writes the default back for a missing or empty one, and
    // rebuilds sURlNode. False when BD1.ini had to be written and could not be.
    bool Cek_Host();

    // Configuration (BD1.ini): Host1 is only shown, Host2 builds sURlNode.
    QString Host1;
    QString Host2;
    QString sURlNode;

    // Session values; an empty pm_User means nobody is logged in.
    QString pm_User;
    QString pm_Pass;
    QString pm_Nama;
    QString pm_Kode;
    QString pm_Bag;
    QString pm_Sta;

    // The staging database that feeds the reports: created at the main window's first show,
    // removed when it closes.
    StagingConnection ConTemp;
};

extern TfDtModul *fDtModul;
