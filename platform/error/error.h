#pragma once

#include <QString>
#include <stdexcept>

namespace zemko {

// A failure of the platform layers (a database statement, a report that cannot be run, shown,
// printed or saved). The message is meant for the user as it stands: it is the database's or the
// system's own text and names the file or printer involved. Each layer throws its own kind
// (zemko::db::Error, zemko::report::Error); a caller that shows the failure catches this one.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zemko
