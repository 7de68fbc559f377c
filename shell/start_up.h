#pragma once

// The program's start-up and the databases' part of its shutdown, without a window: the main
// menu runs them from its load handler and its close button.

#include "shell/screen_outcome.h"

#include <QString>
#include <optional>

namespace zemko::shell {

// What the start-up did. `opened` is false when the main or the work database could not be
// opened: nothing stays open and the program ends. `notice` is the failure notice to show: the
// database that could not be opened, or what the upgrade and the settings load passed over (the
// start goes on past those).
struct [[nodiscard]] StartUpResult {
    bool opened = false;
    std::optional<FailureNotice> notice;
};

// Sets the data folder (programFolder + "data/") and the three database paths, opens DataDB and
// WorkDB, runs the schema upgrade (CreateNewTable, CreateMissingIndexes) and loads the settings
// (Read自社情報).
StartUpResult StartUp(const QString& programFolder);

// Closes DataDB and WorkDB and releases them.
void CloseDatabases();

inline constexpr char16_t DatabaseOpenFailedText[] = u"データベースを開けませんでした。";

} // namespace zemko::shell
