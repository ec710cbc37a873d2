#pragma once

#include <QByteArray>

struct ControlFile;

// The Ed25519 public key built into the program (a build setting), 32 bytes. Tests sign with a
// key pair of their own and set its public key here; an empty key restores the built-in one.
QByteArray updatePublicKey();
void setUpdatePublicKey(const QByteArray &key);

// True when the control file's signature covers its canonical content under updatePublicKey().
bool verifyControlFile(const ControlFile &control);
