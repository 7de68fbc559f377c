#pragma once

#include "params.h"
#include "value.h"

#include <memory>

namespace zemko::db {

class Database;

// A statement prepared once and run with new parameters each time. Values are bound as they are
// (see Database::toColumnType). Each run of a statement on a file that another program writes
// (Database::openReadOnly) reads the file as it is at that run, as a new query would.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();
    // Runs it; returns the number of rows it changed.
    int execute(const Params& params = {});
    // The first column of the first row; Empty when there is no row.
    Value scalar(const Params& params = {});

private:
    friend class Database;
    struct Impl;
    explicit Statement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace zemko::db
