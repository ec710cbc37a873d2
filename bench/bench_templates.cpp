// A report template that uses 100,000 distinct variables, read and prepared, against reading the
// same XML with a bare QXmlStreamReader that collects the placeholders' names in a hash.
#include "BenchMain.h"

#include "reports/engine/PreparedReport.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/engine/RowSource.h"

#include <QGuiApplication>
#include <QSet>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

constexpr int VariableCount = 100000;
// 100 text elements of 1,000 placeholders each make up the 100,000 variables.
constexpr int VariablesPerText = 1000;

// A source with no rows, so preparing exercises only the template's variables. value returns a
// member because it hands out a reference.
class NoRows final : public report::RowSource
{
public:
    QStringList columnNames() const override { return {}; }
    int rowCount() const override { return 0; }
    const QString &value(int, int) const override { return m_none; }

private:
    QString m_none;
};

const QByteArray &manyVariables()
{
    static const QByteArray xml = [] {
        QByteArray text = "<report dataset=\"frxDBRep\" page=\"100x100\" margins=\"0\">\n"
                          "<title height=\"50\">\n";
        // Text element k holds v(k × 1000) through v(k × 1000 + 999), so each name appears exactly
        // once in the whole template.
        for (int first = 0; first < VariableCount; first += VariablesPerText) {
            text += "<text x=\"0\" y=\"0\" width=\"10\" height=\"1\">";
            for (int v = first; v < first + VariablesPerText; ++v)
                text += "{{v" + QByteArray::number(v) + "}} ";
            text += "</text>\n";
        }
        return text + "</title>\n</report>\n";
    }();
    return xml;
}

void PrepareVariables100k(benchmark::State &state)
{
    const auto rows = std::make_shared<NoRows>();
    // Counts the callback's calls, and each variable receives the next count as its value.
    int asked = 0;
    for (auto _ : state) {
        asked = 0;
        auto prepared = report::PreparedReport::prepare(
            report::parseTemplate(manyVariables(), QStringLiteral("bench.fr3")), rows,
            [&asked](const QString &, QVariant &value) { value = ++asked; });
        benchmark::DoNotOptimize(prepared);
    }
    // asked is reset on every iteration, so this checks only the last preparation, failing unless
    // exactly 100,000 values were asked for.
    if (asked != VariableCount)
        state.SkipWithError("not every variable was asked for");
}

void XmlReadVariables100k(benchmark::State &state)
{
    for (auto _ : state) {
        QXmlStreamReader xml(manyVariables());
        QSet<QString> names;
        while (!xml.atEnd()) {
            // Only character data holds placeholders, so element and attribute tokens are skipped.
            if (xml.readNext() != QXmlStreamReader::Characters)
                continue;
            const QString text = xml.text().toString();
            // For the text "{{v12}} " the opening is at 0 and the closing at 5, so mid(2, 3) gives
            // "v12". The set keeps each name once.
            for (qsizetype open = text.indexOf(QLatin1String("{{")); open >= 0;
                 open = text.indexOf(QLatin1String("{{"), open + 2))
                names.insert(
                    text.mid(open + 2, text.indexOf(QLatin1String("}}"), open) - open - 2));
        }
        benchmark::DoNotOptimize(names);
    }
}

} // namespace

BENCHMARK(PrepareVariables100k)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(XmlReadVariables100k)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("a report template with %d distinct variables (%lld KB)\n", VariableCount,
        static_cast<long long>(manyVariables().size() / 1024));
    const auto t = runBenchmarks(argc, argv);
    printTime(t, "PrepareVariables100k", 1000, "template, 100,000 variables prepared");
    printRatio(t, "PrepareVariables100k", "XmlReadVariables100k", 3.0);
    return 0;
}
