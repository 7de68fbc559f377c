#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zemko::test {

// Collects the warnings Qt prints while it lives (one at a time), apart from the offscreen
// platform's notes on what it does not support.
class QtWarnings {
public:
    QtWarnings() {
        s_seen.clear();
        s_previous = qInstallMessageHandler(&QtWarnings::handle);
    }
    ~QtWarnings() { qInstallMessageHandler(s_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    const QStringList& seen() const { return s_seen; }
    std::string report() const { return s_seen.join(u'\n').toStdString(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // The offscreen platform's notes on what it cannot do are no fault of ours.
        if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith(u"This plugin does not"))
            s_seen << text;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_seen;
};

} // namespace zemko::test
