#pragma once

#include <QByteArray>

#include <optional>

struct ControlFile;

// The Ed25519 public key the program trusts, 32 bytes: the one it was built with (a build
// setting), or none at all, the default of a build without its own key, which then installs no
// update. Tests sign with a key pair of their own and trust its public key instead, or an empty
// one to act as a build without a key; nullopt restores the built-in key.
QByteArray updatePublicKey();
void setUpdatePublicKey(const std::optional<QByteArray> &key);
bool hasUpdatePublicKey();

// True when the control file's signature covers its canonical content under updatePublicKey().
bool verifyControlFile(const ControlFile &control);
