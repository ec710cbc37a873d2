#pragma once

#include "FakeServer.h"

#include "app/TfDtModul.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A test against the fake server: a temporary program folder, a data module whose hosts point at
// the fake server (default server address included), and routes reset for every test.
class ServerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // For a suite whose server answers with routes of its own (the development server's): call
    // it from the suite's SetUpTestSuite instead of the fake server's.
    static void useServer(std::unique_ptr<FakeServer> server);
    void SetUp() override;
    void TearDown() override;

    static FakeServer &server() { return *s_server; }
    TfDtModul &dtModul() { return *m_dtModul; }
    QString folder() const { return m_folder.path(); }

private:
    static inline std::unique_ptr<FakeServer> s_server;
    QTemporaryDir m_folder;
    std::unique_ptr<TfDtModul> m_dtModul;
};
