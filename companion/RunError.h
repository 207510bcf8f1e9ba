#pragma once
// The run-time error of the companion programs: a number and a
// description, as every handler passes them on to its reportError.

#include <QString>
#include <exception>
#include <string>

namespace companion {

class RunError : public std::exception {
public:
    RunError(int number, QString description)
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

namespace ErrNo {
constexpr int InvalidCall = 5;
constexpr int SubscriptOutOfRange = 9;
constexpr int CancelSelected = 32755;
constexpr int BufferTooSmall = 20476;
}

} // namespace companion
