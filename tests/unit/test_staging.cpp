/*
 * Tests of the staging database that reports are built from. Most tests use the fixture's
 * connection ConTemp, whose file sits in the fixture's temporary folder m_dir. They write rows
 * through RowStager: set values, post each row, and then commit or let the stager go out of scope.
 * They read the rows back with the fixture's rows helper, which joins "Column=value" pairs with
 * "|" and shows SQL NULL as "NULL", or with a StagingQuery. The later tests check how CreateDbPR
 * picks one file and lock per running instance, clears files of instances that are gone, and how
 * removeDatabase and a missing file leave the connection.
 */
#include "ErrorMatchers.h"
#include "ReportFixtures.h"

#include "app/ProgramFolder.h"
#include "reports/staging/RowStager.h"
#include "reports/staging/StagingConnection.h"
#include "reports/staging/StagingQuery.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every Tr_Voucher column but AutoID, in table order as the expected schema below lists them; the
// delete test counts the query's field names as these ten plus AutoID.
const QStringList voucherColumns = { "KodeID", "Tanggal", "CabID", "ProID", "Dispos", "Ket",
    "Jumlah", "JmlFree", "SaldoJ", "SaldoF" };

class StagingTest : public StagingFixture
{
protected:
    // Full path of a name inside the fixture's temporary folder, used both to compare database
    // paths and to plant files beside the database.
    QString file(const QString &name) const { return m_dir.filePath(name); }
};

// The tables, columns, "not null" and defaults a fresh database must have, read back from SQLite.
std::map<QString, QStringList> schemaOf(StagingConnection &db)
{
    StagingQuery query(db);
    query.setSql("SELECT m.name, p.name, p.\"notnull\", p.dflt_value FROM sqlite_master m, "
                 "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE "
                 "'sqlite_%' ORDER BY m.name, p.cid");
    query.open();
    std::map<QString, QStringList> schema;
    for (int r = 0; r < query.rowCount(); ++r) {
        QString column = query.value(r, 1);
        if (query.value(r, 2) == "1")
            column += " not null";
        // dflt_value is SQL NULL where no default is declared, so only declared defaults are
        // appended, e.g. Tr_Promotor's Jumlah becomes "Jumlah default 0".
        if (!query.value(r, 3).isNull())
            column += " default " + query.value(r, 3);
        schema[query.value(r, 0)] << column;
    }
    return schema;
}

} // namespace

// Leaves a staged row and an extra table behind, then recreates the database; the expected map has
// exactly four tables, so Leftover and V-OLD must both be gone.
TEST_F(StagingTest, FreshDatabaseReplacesAnOldFileAndHasFourEmptyTables)
{
    {
        // The block ends the stager before the connection is dropped; rows posted without commit()
        // are found in later tests too, so ending the stager's scope is enough to keep them.
        RowStager old(ConTemp, "Tr_Voucher", { "KodeID" });
        old.setText("KodeID", "V-OLD");
        old.post();
    }
    ConTemp.cmdTemp("CREATE TABLE Leftover(x)");
    ConTemp.disconnect();

    ASSERT_TRUE(ConTemp.CreateDbPR());
    ConTemp.connect();

    const std::map<QString, QStringList> expected = {
        { "Tr_Person",
            { "AutoID", "KodeID not null", "Tanggal", "Tempat", "Instansi", "Nama", "Darah",
                "Phone", "Email", "TglLahir", "Umur", "KetHasil", "StaBayar", "FingerID", "StaTes",
                "NoID", "VoucherID" } },
        { "Tr_Promotor",
            { "AutoID", "KodeID", "Nama", "Pemilik", "Phone", "Email", "Area", "Status",
                "Jumlah default 0", "Free default 0", "Sub" } },
        { "Tr_Voucher",
            { "AutoID", "KodeID not null", "Tanggal", "CabID", "ProID", "Dispos", "Ket", "Jumlah",
                "JmlFree", "SaldoJ", "SaldoF" } },
        { "st_Tahun", { "AutoID", "Bulan", "Hasil", "Jumlah", "Keterangan" } },
    };
    EXPECT_EQ(schemaOf(ConTemp), expected);
    // Each table must also be empty, not just present with the right columns.
    for (const auto &[table, columns] : expected) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(rows(table, "*"), QStringList());
    }
}

// Each case empties its table, stages one row holding KodeID and the column under test, and reads
// back what SQLite stored. An empty text becomes NULL in the integer Jumlah but stays empty in
// Ket. "007" keeps its zeros in ProID, and Tr_Promotor's Jumlah keeps 12.5. StaBayar stores "TRUE"
// or any nonzero number as 1.
TEST_F(StagingTest, StagedValuesAreStoredInTheDeclaredTypes)
{
    const QString longText(200, QLatin1Char('x'));
    struct Case
    {
        const char *table;
        const char *column;
        QString text;
        QString stored;
    };
    const Case cases[] = {
        { "Tr_Voucher", "Jumlah", "12", "12" },
        { "Tr_Voucher", "Jumlah", "-3", "-3" },
        { "Tr_Voucher", "Jumlah", "", "NULL" },
        { "Tr_Voucher", "ProID", "007", "007" },
        { "Tr_Voucher", "Ket", "", "" },
        { "Tr_Voucher", "Ket", longText, longText },
        { "Tr_Voucher", "Ket", QString::fromUtf8("Café €"), QString::fromUtf8("Café €") },
        { "Tr_Voucher", "Tanggal", "2024-05-01", "2024-05-01" },
        { "Tr_Voucher", "Tanggal", "2024-05-01T10:20:30", "2024-05-01T10:20:30" },
        { "Tr_Promotor", "Jumlah", "12.5", "12.5" },
        { "Tr_Promotor", "Jumlah", "7", "7" },
        { "Tr_Person", "StaBayar", "TRUE", "1" },
        { "Tr_Person", "StaBayar", "false", "0" },
        { "Tr_Person", "StaBayar", "2", "1" },
        { "Tr_Person", "StaBayar", "0", "0" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1.%2 <- \"%3\"").arg(c.table, c.column, c.text).toStdString());
        // Emptying first leaves exactly one row, so the expected list has a single entry.
        ConTemp.cmdTemp(QStringLiteral("DELETE FROM ") + c.table);
        {
            // The stager is declared with only the two columns it will set.
            RowStager stager(ConTemp, c.table, { "KodeID", c.column });
            stager.setText("KodeID", "K1");
            stager.setText(c.column, c.text);
            stager.post();
        }
        EXPECT_EQ(rows(c.table, c.column), QStringList { QString(c.column) + "=" + c.stored });
    }
}

// setDate writes yyyy-MM-dd and setDateTime adds T and a zero-padded time (23:05:09). An invalid
// QDate is stored as NULL. Rows come back in posting order A, B, C.
TEST_F(StagingTest, DatesAreStoredAsIsoText)
{
    {
        RowStager stager(ConTemp, "Tr_Voucher", { "KodeID", "Tanggal" });
        stager.setText("KodeID", "A");
        stager.setDate("Tanggal", QDate(2024, 5, 1));
        stager.post();
        // One stager serves several rows: after each post, the next set calls build a new row.
        stager.setText("KodeID", "B");
        stager.setDateTime("Tanggal", QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9)));
        stager.post();
        stager.setText("KodeID", "C");
        stager.setDate("Tanggal", QDate());
        stager.post();
    }
    EXPECT_EQ(rows("Tr_Voucher", "Tanggal"),
        QStringList({ "Tanggal=2024-05-01", "Tanggal=2024-12-31T23:05:09", "Tanggal=NULL" }));
}

// The second post sets only KodeID. Its Nama is NULL and Jumlah and Free are 0, the schema
// defaults, not 5 and 2 from the row before. A duplicate KodeID C01 is accepted.
TEST_F(StagingTest, UnsetColumnsTakeTheirDefaultAndNothingCarriesOverFromTheRowBefore)
{
    {
        RowStager stager(ConTemp, "Tr_Promotor", { "KodeID", "Nama", "Jumlah", "Free" });
        stager.setText("KodeID", "C01");
        stager.setText("Nama", "P1");
        stager.setText("Jumlah", "5");
        stager.setText("Free", "2");
        stager.post();
        stager.setText("KodeID", "C01");
        stager.post();
    }
    // A plain SQL insert outside the stager gives the same defaults as an unset stager column.
    ConTemp.cmdTemp("INSERT INTO Tr_Promotor (KodeID) VALUES ('C02')");
    EXPECT_EQ(rows("Tr_Promotor", "KodeID, Nama, Jumlah, Free"),
        QStringList({ "KodeID=C01|Nama=P1|Jumlah=5|Free=2", "KodeID=C01|Nama=NULL|Jumlah=0|Free=0",
            "KodeID=C02|Nama=NULL|Jumlah=0|Free=0" }));
}

// A failing row ends the staging with a DatabaseError; the rows posted before it are committed.
TEST_F(StagingTest, AFailingRowKeepsTheRowsPostedBeforeIt)
{
    struct Case
    {
        const char *what;
        const char *column;
        const char *text;
    };
    // With no column given, the third post leaves KodeID unset, which the not-null constraint
    // refuses. 2147483648 is one more than the largest 32-bit signed integer.
    const Case cases[] = {
        { "KodeID is not null", nullptr, nullptr },
        { "a JSON null in an Integer column", "Jumlah", "null" },
        { "a fraction in an Integer column", "Jumlah", "1.5" },
        { "beyond 32 bits", "Jumlah", "2147483648" },
        { "not a date", "Tanggal", "01/05/2024" },
        { "a column the table lacks", "Nope", "1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ConTemp.cmdTemp("DELETE FROM Tr_Voucher");
        // A lambda lets the error be caught whether setText or post raises it, and the stager is
        // destroyed while the error unwinds inside the macro.
        auto stage = [&] {
            RowStager stager(ConTemp, "Tr_Voucher", voucherColumns);
            for (const char *kode : { "V1", "V2" }) {
                stager.setText("KodeID", kode);
                stager.setText("Jumlah", "10");
                stager.post();
            }
            if (c.column) {
                stager.setText("KodeID", "V3");
                stager.setText(c.column, c.text);
            }
            stager.post();
        };
        EXPECT_KORVAN_ERROR(stage(), "DatabaseError");
        EXPECT_EQ(rows("Tr_Voucher", "KodeID, Jumlah"),
            QStringList({ "KodeID=V1|Jumlah=10", "KodeID=V2|Jumlah=10" }));
        // The connection is free for the next print: no transaction was left open.
        EXPECT_NO_THROW(RowStager(ConTemp, "Tr_Voucher", voucherColumns).commit());
    }
}

// The bad value raises at setText, before any post, and the half-built V1 row (with Ket "half") is
// dropped. The next row, V2, starts empty, so its Ket is NULL and only V2 is stored.
TEST_F(StagingTest, ARowDroppedByABadValueLeavesNothingInTheNextRow)
{
    {
        RowStager stager(ConTemp, "Tr_Voucher", voucherColumns);
        stager.setText("KodeID", "V1");
        stager.setText("Ket", "half");
        EXPECT_KORVAN_ERROR(stager.setText("Jumlah", "x"), "DatabaseError");
        stager.setText("KodeID", "V2");
        stager.post();
    }
    EXPECT_EQ(rows("Tr_Voucher", "KodeID, Ket, Jumlah"),
        QStringList({ "KodeID=V2|Ket=NULL|Jumlah=NULL" }));
}

// open() reads every row into the query. After the table is emptied the query still reports 3 rows
// until it is opened again.
TEST_F(StagingTest, DeleteEmptiesTheTableAndReadRowsStayInTheQuery)
{
    {
        RowStager stager(ConTemp, "Tr_Voucher", voucherColumns);
        for (const char *kode : { "V1", "V2", "V3" }) {
            stager.setText("KodeID", kode);
            stager.setText("SaldoJ", "100");
            stager.post();
        }
        // Committing before a separate query reads the table.
        stager.commit();
    }
    StagingQuery qTrRep(ConTemp);
    qTrRep.setSql("SELECT * FROM Tr_Voucher ");
    qTrRep.open();
    ASSERT_EQ(qTrRep.rowCount(), 3);
    EXPECT_EQ(qTrRep.fieldNames().first(), "AutoID");
    // value takes a row index and a column index; fieldNames gives the column's index.
    EXPECT_EQ(qTrRep.value(2, qTrRep.fieldNames().indexOf("KodeID")), "V3");

    ConTemp.cmdTemp("DELETE FROM Tr_Voucher");
    EXPECT_EQ(qTrRep.rowCount(), 3);
    qTrRep.open();
    EXPECT_EQ(qTrRep.rowCount(), 0);
    EXPECT_EQ(qTrRep.fieldNames().size(), voucherColumns.size() + 1);
}

// While ConTemp has DtTmp.mdb, a second connection gets a file named with this process's id,
// marked by a .lock file. Removing it deletes both and leaves the first file's rows untouched.
TEST_F(StagingTest, ASecondInstanceStagesIntoItsOwnFile)
{
    EXPECT_EQ(ConTemp.path(), file("DtTmp.mdb"));
    {
        RowStager stager(ConTemp, "Tr_Voucher", { "KodeID" });
        stager.setText("KodeID", "FIRST");
        stager.post();
    }

    StagingConnection second;
    ASSERT_TRUE(second.CreateDbPR());
    const QString ownFile = second.path();
    EXPECT_EQ(
        ownFile, file(QStringLiteral("DtTmp-%1.mdb").arg(QCoreApplication::applicationPid())));
    EXPECT_TRUE(QFile::exists(ownFile + ".lock")) << "marked as in use while it runs";
    second.removeDatabase();
    EXPECT_FALSE(QFile::exists(ownFile + ".lock"));
    EXPECT_FALSE(QFile::exists(ownFile));

    ConTemp.connect();
    EXPECT_EQ(rows("Tr_Voucher", "KodeID"), QStringList { "KodeID=FIRST" });

    // Once the first instance has gone, the next one takes DtTmp.mdb again.
    ConTemp.removeDatabase();
    StagingConnection third;
    ASSERT_TRUE(third.CreateDbPR());
    EXPECT_EQ(third.path(), file("DtTmp.mdb"));
}

// A lock naming a process that does not exist counts as abandoned. CreateDbPR takes DtTmp.mdb over
// and replaces the junk content with a real database.
TEST_F(StagingTest, ALockLeftByACrashedRunIsTakenOver)
{
    ConTemp.removeDatabase();
    QFile junk(file("DtTmp.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("left by a crashed run, not a database");
    junk.close();
    QFile lock(file("DtTmp.mdb.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("999999999\nkorvan-cabang\n\n"); // a process id no system hands out
    lock.close();

    StagingConnection next;
    ASSERT_TRUE(next.CreateDbPR());
    EXPECT_EQ(next.path(), file("DtTmp.mdb"));
    next.connect();
    // Four tables prove the junk file was replaced rather than opened.
    EXPECT_EQ(schemaOf(next).size(), 4u);
}

// At start, CreateDbPR removes DtTmp-<digits>.mdb files and their companions when their lock is
// stale or missing. It keeps the ones whose lock is held and any name outside that pattern. The
// expected listing also holds the new DtTmp.mdb and its lock.
TEST_F(StagingTest, FilesOfSecondInstancesThatAreGoneAreRemovedAtStart)
{
    ConTemp.removeDatabase();
    // ASSERT_TRUE inside this lambda returns from the lambda only, not from the test.
    auto touch = [&](const QString &name, const QByteArray &text = {}) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // A second instance that crashed: its database and a lock naming a process that is gone.
    touch("DtTmp-999999999.mdb");
    touch("DtTmp-999999999.mdb-journal");
    touch("DtTmp-999999999.mdb.lock", "999999999\nkorvan-cabang\n\n");
    // One that left a journal without a lock.
    touch("DtTmp-999999998.mdb-journal");
    // One still running holds its lock.
    QLockFile running(file("DtTmp-4242.mdb.lock"));
    // tryLock(0) does not wait. The lock stays held by this process until running is destroyed at
    // the test's end, so it is live during CreateDbPR whatever process id its name carries.
    ASSERT_TRUE(running.tryLock(0));
    touch("DtTmp-4242.mdb");
    // Files of other names are none of the program's business.
    touch("DtTmp-old.mdb");
    touch("DtTmp-12.mdb.bak");

    StagingConnection next;
    ASSERT_TRUE(next.CreateDbPR());
    EXPECT_EQ(next.path(), file("DtTmp.mdb"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name),
        (QStringList { "DtTmp-12.mdb.bak", "DtTmp-4242.mdb", "DtTmp-4242.mdb.lock", "DtTmp-old.mdb",
            "DtTmp.mdb", "DtTmp.mdb.lock" }));
}

// Removal must take the database, its journal and anything else from the folder, hidden files
// included. A second removal on nothing must not throw.
TEST_F(StagingTest, RemovalDeletesTheFileAndItsCompanions)
{
    {
        RowStager stager(ConTemp, "Tr_Voucher", { "KodeID" });
        stager.setText("KodeID", "V1");
        stager.post();
    }
    QFile companion(file("DtTmp.mdb-journal"));
    ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
    companion.close();

    ConTemp.removeDatabase();
    EXPECT_FALSE(ConTemp.isConnected());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_NO_THROW(ConTemp.removeDatabase());
}

// connect() on a missing file stays disconnected without throwing. Later commands and a new stager
// then raise DatabaseError.
TEST_F(StagingTest, AMissingFileLeavesTheConnectionAsItIs)
{
    ConTemp.removeDatabase();
    ConTemp.connect();
    EXPECT_FALSE(ConTemp.isConnected());
    EXPECT_KORVAN_ERROR(ConTemp.cmdTemp("DELETE FROM Tr_Voucher"), "DatabaseError");
    EXPECT_KORVAN_ERROR(RowStager(ConTemp, "Tr_Voucher", { "KodeID" }), "DatabaseError");
}

// Two unusable folders, one with a missing parent and one that is a plain file: CreateDbPR must
// report each by returning false. The empty folder set afterwards puts the program folder back.
TEST(StagingFolderTest, AFolderThatCannotBeWrittenGivesFalseWithoutThrowing)
{
    QTemporaryDir dir;
    QFile plainFile(dir.filePath("not-a-folder"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    for (const QString &folder : { dir.filePath("missing/folder"), plainFile.fileName() }) {
        SCOPED_TRACE(folder.toStdString());
        setProgramFolder(folder);
        StagingConnection ConTemp;
        bool created = true;
        EXPECT_NO_THROW(created = ConTemp.CreateDbPR());
        EXPECT_FALSE(created);
    }
    setProgramFolder({});
}
