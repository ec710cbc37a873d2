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

// The checks every field must pass, shared by the client's parser and the signing tool, so that
// the tool never signs what a client refuses. Each says what is wrong without repeating the value
// (a control file's text is not shown before its signature verifies); empty when it is fine.
// A version: one to four numbers of one to five digits, "."-separated.
QString versionProblem(const QString &text);
// A file name: relative, "/"-separated, each part one that Windows can hold as well (no trailing
// dot or blank, no device name such as CON or LPT1 with or without an extension, none of
// : < > " | ? * \ or control characters), and outside the update's own ".wupdate" files.
QString nameProblem(const QString &name);
// A change text: one line without control characters or blanks at either end.
QString changeProblem(const QString &text);
// The whole file: its fields as above, sizes, and no name twice or as a folder of another
// (ignoring case, as Windows does).
QString controlFileProblem(const ControlFile &control);

inline bool isSafeUpdatePath(const QString &name)
{
    return nameProblem(name).isEmpty();
}
