/*
 * Lets a test wait for a marker line from a child process, and open a database as a plain SQLite
 * program would.
 */
#include "other_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <sqlite3.h>

namespace zemko::test {

bool waitForLine(QProcess& child, const QByteArray& marker, QByteArray& seen) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            seen += line;
            // trimmed drops the line end, so the marker matches the line's text alone.
            if (line.trimmed() == marker)
                return true;
        }
        if (child.state() == QProcess::NotRunning) {
            // Output that ends without a newline is kept for the failure message.
            seen += child.readAll();
            return false;
        }
        child.waitForReadyRead(200);
    }
    return false;
}

int readAndClose(const QString& path, const char* sql) {
    sqlite3* h = nullptr;
    int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    // Closed even when opening failed; sqlite3_close accepts null.
    sqlite3_close(h);
    return rc;
}

} // namespace zemko::test
