#pragma once

#include "reports/engine/PreparedReport.h"
#include "reports/engine/RowSource.h"
#include "reports/staging/StagingConnection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class ReportWindow;
class TfPreview;

// Rows for report tests, held in memory.
class TableRows final : public report::RowSource
{
public:
    explicit TableRows(QStringList columns, std::vector<QStringList> rows = {})
        : m_columns(std::move(columns))
        , m_rows(std::move(rows))
    {
    }
    void add(QStringList row) { m_rows.push_back(std::move(row)); }

    QStringList columnNames() const override { return m_columns; }
    int rowCount() const override { return int(m_rows.size()); }
    const QString &value(int row, int column) const override
    {
        return m_rows[std::size_t(row)][column];
    }

private:
    QStringList m_columns;
    std::vector<QStringList> m_rows;
};

// A template whose <report> element has `attributes` (a dataset "frxDBRep" and a 100 x 100 mm
// page without margins unless they say otherwise) around `bands`.
QByteArray reportXml(const QString &bands, const QString &attributes = {});

// Prepares `bands` over a copy of `rows`; `variables` may be empty.
std::shared_ptr<const report::PreparedReport> prepareReport(const QString &bands,
    const TableRows &rows, const report::VariableCallback &variables = {},
    const QString &attributes = {});

// The folder of the program's report templates in the source tree.
QString templatesFolder();

// The text of a PDF as pdftotext reads it (with -layout), pages separated by form feeds.
QString pdfText(const QString &path);

// The rows of a staging table as "column=value" texts joined by "|" over `columns`, in AutoID
// order; NULL shows as NULL.
QStringList tableRows(StagingConnection &db, const QString &table, const QString &columns);

// A fresh staging database in a temporary program folder, connected.
class StagingFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QStringList rows(const QString &table, const QString &columns)
    {
        return tableRows(ConTemp, table, columns);
    }

    QTemporaryDir m_dir;
    StagingConnection ConTemp;
};

// Copies the program's report templates into Report/ of a test's program folder.
void copyTemplates(const QString &folder);

// The texts one page of a preview prints, band by band, item by item.
QStringList printedTexts(const TfPreview &preview, int page = 0);

// What a press of a report window's "&Preview" showed.
struct Printed
{
    bool shown = false;
    int rows = 0;
    QStringList texts; // of the first page
};

// Presses "&Preview" and notes what the preview shows, if one opens, before closing it.
Printed pressPreview(ReportWindow &window, const std::function<void(TfPreview &)> &inspect = {});
