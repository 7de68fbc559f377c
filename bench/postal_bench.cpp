// The postal lookup's searches on the full dictionary made from the project's ken_all.zip, each
// beside nothing: these are the times a user waits for after a key or a button in the dialog.
#include "lookups/yubin/postal_dictionary.h"
#include "platform/db/database.h"
#include "tools/delivered_databases.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

using namespace zemko;
using namespace zemko::lookups;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the delivered databases with the postal dictionary from ZEMKO_KEN_ALL_ZIP in a temporary
// folder. It then opens the main database read-only and the dictionary database for the searches.
struct Dictionary {
    QTemporaryDir dir;
    std::unique_ptr<PostalDictionary> searches;

    Dictionary() {
        tools::makeDeliveredDatabases(dir.path(), QString::fromUtf8(ZEMKO_KEN_ALL_ZIP));
        const QDir d(dir.path());
        searches = std::make_unique<PostalDictionary>(
            db::Database::openReadOnly(d.filePath(QString::fromUtf16(tools::MainDatabaseName))),
            db::Database::open(d.filePath(QString::fromUtf16(tools::DictionaryDatabaseName))));
    }
    // One dictionary serves every registered search and is built on first use. The temporary
    // folder lives as long as the static does.
    static PostalDictionary& get() {
        static Dictionary d;
        return *d.searches;
    }
};

struct Search {
    const char* name;
    std::function<qsizetype(PostalDictionary&)> run;
};

// Each entry pairs a benchmark name with a call that returns the number of rows found. The last
// case reads the prefecture names and counts them.
const Search searches[] = {
    {"read市町村/東京都",
     [](auto& d) {
         return d.read市町村(u"東京都"_s)->count();
     }},
    {"read市町村/北海道",
     [](auto& d) {
         return d.read市町村(u"北海道"_s)->count();
     }},
    {"read町名/東京都千代田区",
     [](auto& d) {
         return d.read町名(u"東京都"_s, u"千代田区"_s)->count();
     }},
    {"ReadGrid町名/皇居外苑",
     [](auto& d) {
         return d.ReadGrid町名(u"東京都"_s, u"千代田区"_s, u"皇居外苑"_s)->count();
     }},
    {"Seek郵便番号/1000001",
     [](auto& d) {
         return d.Seek郵便番号(u"1000001"_s)->count();
     }},
    {"Seek郵便番号/100",
     [](auto& d) {
         return d.Seek郵便番号(u"100"_s)->count();
     }},
    {"Seek郵便番号/0",
     [](auto& d) {
         return d.Seek郵便番号(u"0"_s)->count();
     }},
    {"Seek市町村かな/ｼﾌﾞﾔ",
     [](auto& d) {
         return d.Seek市町村かな(false, u"ｼﾌﾞﾔ"_s)->count();
     }},
    {"Seek市町村かな町名/ﾎﾝﾁｮｳ",
     [](auto& d) {
         return d.Seek市町村かな(true, u"ﾎﾝﾁｮｳ"_s)->count();
     }},
    {"Seek市町村かな町名/ｳ(too many)",
     [](auto& d) {
         return d.Seek市町村かな(true, u"ｳ"_s)->count();
     }},
    {"Get都道府県名/ﾄｳ",
     [](auto& d) {
         return d.Get都道府県名(u"ﾄｳ"_s)->size();
     }},
};

// Registers one benchmark per entry during static initialisation, before main runs the benchmarks,
// each named BM_Postal/ plus the entry's name. Each lambda holds its own copy of the call.
[[maybe_unused]] const bool registered = [] {
    for (const Search& s : searches)
        benchmark::RegisterBenchmark((std::string("BM_Postal/") + s.name).c_str(),
                                     [run = s.run](benchmark::State& state) {
                                         PostalDictionary& d = Dictionary::get();
                                         qsizetype rows = 0;
                                         // rows keeps the last run's count for the rows counter,
                                         // and DoNotOptimize keeps the call from being dropped.
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(rows = run(d));
                                         state.counters["rows"] = double(rows);
                                     })
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
