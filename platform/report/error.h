#pragma once

#include <QString>
#include <stdexcept>

namespace zemko::report {

// A report that cannot be run, shown, printed or saved. The message is meant for the user as it
// stands (it names the file or printer involved).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zemko::report
