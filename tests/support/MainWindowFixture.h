#pragma once

#include "WidgetTest.h"

#include "main/TfMainForm.h"

#include <QStringList>

#include <map>
#include <memory>

// A reply of the server and the message box it leads to.
struct ReplyAndMessage
{
    const char *reply;
    int status;
    ui::MessageKind kind;
    QString message;
};

// The main window against the fake server, past its first connection check. The server knows
// the user demo/demo of branch C01; each test gives the branch's lists before logging in.
class MainWindowFixture : public WidgetTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in through the login dialog, as the user does.
    void logIn(const QString &user = "demo", const QString &pass = "demo");
    // The promoter codes in the order the grid shows them.
    QStringList visibleCodes() const;
    // Clicks the grid's row that shows `code`, as the user picks a promoter.
    void clickPromoter(const QString &code);
    // Every promoter's row as the grid holds it (all fourteen values), by code.
    std::map<QString, QStringList> rowsByCode() const;
    // Chooses the row named `name` in the picker about to open, with the keyboard.
    static void chooseInPicker(const QString &name);

    std::unique_ptr<TfMainForm> form;
};
