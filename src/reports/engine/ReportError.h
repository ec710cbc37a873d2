#pragma once

#include <QString>

#include <exception>
#include <string>

namespace report {

// A template that cannot be read or used, or an export that cannot be written. The message is
// meant for the user and names the file (and the line of a template).
class Error : public std::exception
{
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString())
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// A mistake in a template, named by its file and line.
inline Error templateError(const QString &source, int line, const QString &problem)
{
    return Error(QStringLiteral("Template report %1 salah pada baris %2: %3")
                     .arg(source)
                     .arg(line)
                     .arg(problem));
}

} // namespace report
