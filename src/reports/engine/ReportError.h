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

} // namespace report
