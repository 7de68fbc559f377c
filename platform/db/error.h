#pragma once

#include <QString>
#include <stdexcept>

namespace zemko::db {

// A database failure. The message is the database's own text, prefixed with the file's path
// where a file is involved, so it can be shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zemko::db
