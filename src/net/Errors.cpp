/*
 * Builds the "ClassName: message" text once at construction, so what() returns a pointer that
 * stays valid; writeDiagnostic flushes each line.
 */
#include "net/Errors.h"

#include <cstdio>

KorvanError::KorvanError(QString className, QString message)
    : m_className(std::move(className))
    , m_message(std::move(message))
    , m_what((m_className + QStringLiteral(": ") + m_message).toStdString())
{
}

void writeDiagnostic(const KorvanError &error)
{
    std::fputs(error.what(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
