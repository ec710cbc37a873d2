#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

// The update control file "Velmora_Cabang.inf" (format in docs/update-control-file.md): the
// offered version, its date, what changes, and every file with its size and SHA-256, signed with
// Ed25519 over a canonical form of those fields.
struct UpdateFile
{
    QString name; // relative to the program folder, "/"-separated
    qint64 size = 0;
    QByteArray sha256; // 32 bytes
};

struct ControlFile
{
    QString application;
    QVersionNumber version;
    QDateTime date;
    QStringList changes;
    QList<UpdateFile> files;
    QByteArray signature; // 64 bytes
};

inline constexpr auto ControlFileName = "Velmora_Cabang.inf";
inline constexpr auto UpdateApplication = "korvan-cabang";

// Reads a control file; throws UpdateError (Failed) naming what is wrong. The signature is read,
// not checked.
ControlFile parseControlFile(const QByteArray &text);

// The bytes that the signature covers: every field above but the signature, one per line in a
// fixed order, so comments, blank lines and line endings do not matter.
QByteArray canonicalContent(const ControlFile &control);

// The control file as text, signature included (what the signing tool writes).
QByteArray formatControlFile(const ControlFile &control);

// A file name is safe when it stays inside the program folder: relative, "/"-separated, without
// empty, "." or ".." parts, and without characters that some systems read as drive or stream
// separators.
bool isSafeUpdatePath(const QString &name);
