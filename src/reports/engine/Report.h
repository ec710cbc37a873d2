#pragma once

#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportTemplate.h"

#include <memory>
#include <optional>

namespace report {

// The report engine as the program drives it: load a template, say who answers the variables,
// prepare pages from the rows of the one dataset templates may name.
class Report final
{
public:
    explicit Report(QString datasetName)
        : m_datasetName(std::move(datasetName))
    {
    }

    // Reads a template file. Any failure (missing, unreadable, not well formed, another dataset)
    // throws Error naming the file and leaves no template loaded, so a report never prints with
    // the template loaded before.
    void loadFromFile(const QString &path);
    bool hasTemplate() const { return m_template.has_value(); }
    const QString &datasetName() const { return m_datasetName; }

    void setVariableCallback(VariableCallback callback) { m_variables = std::move(callback); }

    // Lays the rows out in pages, asking the variable callback once per variable the template
    // uses. Throws Error without a template or for a column the rows do not have.
    std::shared_ptr<const PreparedReport> prepare(std::shared_ptr<const RowSource> rows) const;

private:
    QString m_datasetName;
    std::optional<ReportTemplate> m_template;
    VariableCallback m_variables;
};

} // namespace report
