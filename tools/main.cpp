// zemko-makedb <data folder> [ken_all.zip]
// Makes the delivered databases that do not exist yet, and again a dictionary made with an
// older cleaning of KEN_ALL's notes or in write-ahead-log mode; never touches the main or work
// database once it exists.
#include "platform/db/error.h"
#include "tools/delivered_databases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // An option is no folder: "--help" must not become a data folder of that name.
    if (args.size() < 2 || args.size() > 3 || args.at(1).startsWith(u'-')) {
        err << "usage: zemko-makedb <data folder> [ken_all.zip]\n";
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        // Said at once, not with the notes at the end: the build may wait a long time.
        const auto say = [&out](const QString& text) {
            out << "zemko-makedb: " << text << Qt::endl;
        };
        const zemko::tools::MakeReport report =
            zemko::tools::makeDeliveredDatabases(args.at(1), args.value(2), say);
        for (const QString& note : report.notes)
            out << "zemko-makedb: " << note << '\n';
        out.flush();
        for (const QString& failure : report.failures)
            err << "zemko-makedb: " << failure << '\n';
        if (!report.failures.isEmpty())
            return 1;
        if (!report.made.isEmpty())
            out << "zemko-makedb: done in " << timer.elapsed() << " ms\n";
    } catch (const zemko::db::Error& e) {
        err << "zemko-makedb: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
