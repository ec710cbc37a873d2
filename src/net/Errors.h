#pragma once

#include <QString>

#include <exception>
#include <string>

// Every failure the program reports is one of these: a class name and a message, so that a
// diagnostic line reads "ClassName: message" and the error box shows the message.
class KorvanError : public std::exception
{
public:
    KorvanError(QString className, QString message);

    const QString &className() const { return m_className; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_className;
    QString m_message;
    std::string m_what;
};

// The server could not be reached, did not answer in time, or answered with an error status.
struct HttpError : KorvanError
{
    explicit HttpError(const QString &message)
        : KorvanError(QStringLiteral("HttpError"), message)
    {
    }
};

// The request went out but no whole answer came back (the connection broke, the answer was cut
// short, the time-out struck, or the user cancelled): whether the server acted on it is not known.
// A screen that changed something reads the server's state again instead of guessing, and never
// sends again by itself.
struct AnswerLostError : HttpError
{
    explicit AnswerLostError(const QString &message)
        : HttpError(message)
    {
    }
};

// The reply is not JSON.
struct JsonError : KorvanError
{
    explicit JsonError(const QString &message)
        : KorvanError(QStringLiteral("JsonError"), message)
    {
    }
};

// The reply is JSON but not of the shape the screen reads (a member missing or of another kind).
struct ReplyError : KorvanError
{
    explicit ReplyError(const QString &message)
        : KorvanError(QStringLiteral("ReplyError"), message)
    {
    }
};

// A date text that does not convert.
struct DateError : KorvanError
{
    explicit DateError(const QString &message)
        : KorvanError(QStringLiteral("DateError"), message)
    {
    }
};

// The local staging database failed.
struct DatabaseError : KorvanError
{
    explicit DatabaseError(const QString &message)
        : KorvanError(QStringLiteral("DatabaseError"), message)
    {
    }
};

// A file could not be written.
struct FileError : KorvanError
{
    explicit FileError(const QString &message)
        : KorvanError(QStringLiteral("FileError"), message)
    {
    }
};

// Writes "ClassName: message" as one line to standard output, where list loading reports the
// errors it swallows.
void writeDiagnostic(const KorvanError &error);
