// Every input a fuzz target ever crashed on, kept in tests/fuzz-regressions/<target>/, fed to its
// target's entry as libFuzzer fed it. A fault comes back as a sanitizer report or an abort.
#include "FuzzTargets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class FuzzRegression : public ::testing::TestWithParam<fuzz::Target>
{
};

TEST_P(FuzzRegression, KeptInputsRunClean)
{
    const fuzz::Target &target = GetParam();
    const QDir folder(QStringLiteral(KORVAN_FUZZ_REGRESSIONS) + u'/' + QLatin1String(target.name));
    for (const QFileInfo &info : folder.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
        const QByteArray input = file.readAll();
        // Named before it runs: an abort ends the test before any report of gtest's.
        std::fprintf(stderr, "%s\n", qPrintable(info.filePath()));
        EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t *>(input.constData()),
                      std::size_t(input.size())),
            0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzRegression, ::testing::ValuesIn(fuzz::targets), [](const auto &info) {
        std::string name;
        for (const char *c = info.param.name; *c; ++c) {
            if (*c != '_')
                name += *c;
        }
        return name;
    });

} // namespace
