#pragma once

#include "FakeServer.h"

#include "update/ControlFile.h"

#include <QByteArray>
#include <QString>
#include <QVersionNumber>

#include <map>

// An update as a test serves it: files with their contents and a control file signed with a key
// pair made for the test, whose public key the program is told to trust while this lives.
class SignedUpdate
{
public:
    explicit SignedUpdate(const QVersionNumber &version);
    ~SignedUpdate();
    SignedUpdate(const SignedUpdate &) = delete;
    SignedUpdate &operator=(const SignedUpdate &) = delete;

    void addFile(const QString &name, const QByteArray &content);
    void addChange(const QString &text) { m_control.changes << text; }
    void setVersion(const QVersionNumber &version) { m_control.version = version; }

    // The control file with a valid signature; `edit` may change the signed fields afterwards,
    // as a tamperer would.
    ControlFile signedControl() const;
    QByteArray controlText() const { return formatControlFile(signedControl()); }
    const std::map<QString, QByteArray> &contents() const { return m_contents; }

    // Answers the control file and every file at their update URLs on `server`.
    void serveOn(FakeServer &server) const;
    static std::string controlTarget();
    static std::string fileTarget(const QString &name);

private:
    ControlFile m_control;
    std::map<QString, QByteArray> m_contents;
    QByteArray m_secretKey;
    QByteArray m_trustedBefore;
};
