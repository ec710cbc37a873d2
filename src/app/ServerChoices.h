#pragma once

#include <QString>

#include <optional>

// The two server installations the user can switch between. Each choice (shown, becomes Host1)
// pairs with the API host it uses (becomes Host2). Build settings; tests replace them.
struct ServerPair
{
    QString host1;
    QString host2;
};

struct ServerChoices
{
    ServerPair first;
    ServerPair second;
};

ServerChoices serverChoices();
void setServerChoices(std::optional<ServerChoices> choices);

// The pair for a chosen text: the first choice's companion when it is the first choice (trimmed),
// the second choice's companion for anything else.
ServerPair serverPairFor(const QString &chosen);

// Writes both hosts into section Connection of BD1.ini; false when the file cannot be written.
bool saveServerPair(const ServerPair &pair);
