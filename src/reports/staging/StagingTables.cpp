/*
 * Holds the CREATE TABLE texts of the staging tables as the report templates declare them, and
 * rewrites the one declared type that SQLite would not treat as an automatic key.
 */
#include "reports/staging/StagingTables.h"

#include <QRegularExpression>

const QList<StagingTable> &stagingTables()
{
    // Built once on the first call and kept for the run; the order here is the order in which
    // CreateTabelAllX creates the tables.
    static const QList<StagingTable> tables = {
        { QStringLiteral("Tr_Person"), QStringLiteral(R"sql(CREATE TABLE Tr_Person(
AutoID COUNTER PRIMARY KEY,
KodeID char(20) not null,
Tanggal DateTime null,
Tempat char(50) NULL,
Instansi char(50) null,
Nama char (40) null,
Darah char(2) null,
Phone char(12) null,
Email char(40) null,
TglLahir DateTime null,
Umur char(40) null,
KetHasil char(2) null,
StaBayar YesNo null,
FingerID char(20) null,
StaTes char(1) null,
NoID char(25) null,
VoucherID char(20) null))sql") },
        { QStringLiteral("Tr_Promotor"), QStringLiteral(R"sql(CREATE TABLE Tr_Promotor(
AutoID COUNTER PRIMARY KEY,
KodeID char(10) null,
Nama char(50) null,
Pemilik char(50) null,
Phone char(15) null,
Email char(50) null,
Area char(30) null,
Status char(3) null,
Jumlah Double null default 0,
Free Double null default 0,
Sub char(10) null))sql") },
        { QStringLiteral("Tr_Voucher"), QStringLiteral(R"sql(CREATE TABLE Tr_Voucher(
AutoID COUNTER PRIMARY KEY,
KodeID char(10) not null,
Tanggal DateTime null,
CabID char(10) null,
ProID char(10) null,
Dispos char(25) null,
Ket char(150) null,
Jumlah Integer null,
JmlFree Integer null,
SaldoJ Integer null,
SaldoF Integer null))sql") },
        { QStringLiteral("st_Tahun"), QStringLiteral(R"sql(CREATE TABLE st_Tahun(
AutoID COUNTER PRIMARY KEY,
Bulan Integer NULL,
Hasil char(15) NULL,
Jumlah Integer NULL,
Keterangan char(50) null))sql") },
    };
    return tables;
}

QString forSqlite(const QString &createStatement)
{
    // Word boundaries leave names that merely contain COUNTER untouched; the optional PRIMARY KEY
    // is matched along with it so the result does not say PRIMARY KEY twice.
    static const QRegularExpression counter(QStringLiteral(R"(\bCOUNTER(\s+PRIMARY\s+KEY)?\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = createStatement;
    // For example "AutoID COUNTER PRIMARY KEY," becomes "AutoID INTEGER PRIMARY KEY
    // AUTOINCREMENT,", and a bare COUNTER gains the key as well.
    return text.replace(counter, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
}
