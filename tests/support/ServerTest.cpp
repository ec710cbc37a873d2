/*
 * Keeps one fake server per suite and points the program's default server at it through an
 * environment variable; each test gets a fresh folder, cleared routes and a data module that has
 * checked its host.
 */
#include "ServerTest.h"

#include "app/ProgramFolder.h"
#include "net/Http.h"

void ServerTest::SetUpTestSuite()
{
    useServer(std::make_unique<FakeServer>());
}

void ServerTest::useServer(std::unique_ptr<FakeServer> server)
{
    s_server = std::move(server);
    qputenv("KORVAN_DEFAULT_SERVER", s_server->host().toUtf8());
}

void ServerTest::TearDownTestSuite()
{
    s_server.reset();
}

void ServerTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    setProgramFolder(m_folder.path());
    server().reset();
    setRequestTimeout(std::chrono::seconds(30));
    m_dtModul = std::make_unique<TfDtModul>();
    m_dtModul->Cek_Host();
}

void ServerTest::TearDown()
{
    // The data module goes before the program folder is cleared.
    m_dtModul.reset();
    setProgramFolder({});
}
