/*
 * Supplies the two server choices, either built in or replaced through setServerChoices. It maps a
 * chosen host text to its pair and stores that pair in BD1.ini.
 */
#include "app/ServerChoices.h"

#include "app/IniFile.h"
#include "app/ProgramFolder.h"

namespace {

std::optional<ServerChoices> &choicesOverride()
{
    // An empty optional means the build's choices are used. Passing std::nullopt to
    // setServerChoices restores them.
    static std::optional<ServerChoices> choices;
    return choices;
}

} // namespace

ServerChoices serverChoices()
{
    if (choicesOverride())
        return *choicesOverride();
    return { { QStringLiteral(KORVAN_SERVER_CHOICE1), QStringLiteral(KORVAN_SERVER_COMPANION1) },
        { QStringLiteral(KORVAN_SERVER_CHOICE2), QStringLiteral(KORVAN_SERVER_COMPANION2) } };
}

void setServerChoices(std::optional<ServerChoices> choices)
{
    choicesOverride() = std::move(choices);
}

ServerPair serverPairFor(const QString &chosen)
{
    const ServerChoices choices = serverChoices();
    const QString host1 = chosen.trimmed();
    // Only the chosen text is trimmed, and the comparison is exact. Any text other than the first
    // choice's host1, including a typed address, gets the second choice's host2.
    const bool first = host1 == choices.first.host1;
    return { host1, first ? choices.first.host2 : choices.second.host2 };
}

bool saveServerPair(const ServerPair &pair)
{
    const QString path = dataFile(QStringLiteral("BD1.ini"));
    // The && stops at a failed Host1 write, so Host2 is then left as it was.
    return writeIniValue(path, "Connection", "Host1", pair.host1)
        && writeIniValue(path, "Connection", "Host2", pair.host2);
}
