#pragma once
// The one run-time error type of the editor, Letterfold and Pathglass: a
// number and a description, as every handler passes them on to its
// reportError.

#include <QString>
#include <exception>
#include <string>

class RuntimeError : public std::exception {
public:
    RuntimeError(int number, QString description)
        : m_number(number), m_description(std::move(description)),
          m_what(m_description.toStdString()) {}

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

// Error numbers that callers handle themselves.
namespace ErrNo {
constexpr int InvalidCall = 5;
constexpr int SubscriptOutOfRange = 9;
constexpr int FileNotFound = 53;
constexpr int InputPastEnd = 62;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int DuplicateKey = 457;
constexpr int BufferTooSmall = 20476;
constexpr int CancelSelected = 32755;
}

// Thrown where there is no document (or other object) to work on.
inline RuntimeError objectNotSet()
{
    return RuntimeError(ErrNo::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}
