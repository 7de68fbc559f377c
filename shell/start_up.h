#pragma once

// The program's start-up and the databases' part of its shutdown, without a window: the main
// menu runs them from its load handler and its close button.

#include "platform/error/outcome.h"

#include <QString>
#include <QStringList>

namespace zemko::shell {

// What the upgrade and the settings load passed over; the start goes on past those and shows
// them in one notice: `steps` its lines (one per kind of step), `errors` the database's texts.
// Empty when everything ran.
struct PassedOver {
    QStringList steps;
    QStringList errors;

    bool isEmpty() const { return steps.isEmpty(); }
    zemko::Failure notice() const { return {steps.join(u'\n'), errors.join(u'\n')}; }
    bool operator==(const PassedOver&) const = default;
};

// Sets the data folder (programFolder + "data/") and the three database paths, opens DataDB and
// WorkDB, runs the schema upgrade (CreateNewTable, CreateMissingIndexes) and loads the settings
// (Read自社情報). Fails when the main or the work database could not be opened (the notice names
// the file), and before either opens, when this user cannot write one of them
// (requireWritableDatabase): nothing stays open and the program ends.
zemko::Outcome<PassedOver> StartUp(const QString& programFolder);

// The files of the data folder under programFolder that the program reads or writes, whether
// there at the moment or not: the main, work and dictionary databases, each with the logs SQLite
// keeps beside it (-wal, -shm, -journal; for a database that is a link to a file elsewhere, beside
// that file, where SQLite keeps them), the folder's lock, and otherNames, the files of the
// folder that others than the shell read (the older version's database the conversion reads).
QStringList DataFolderFiles(const QString& programFolder, const QStringList& otherNames = {});

// Closes DataDB and WorkDB and releases them.
void CloseDatabases();

inline constexpr char16_t DatabaseOpenFailedText[] = u"データベースを開けませんでした。";

} // namespace zemko::shell
