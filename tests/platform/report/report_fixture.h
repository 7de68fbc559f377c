#pragma once

#include "platform/db/database.h"
#include "platform/report/report.h"
#include "tests/support/temp_dir.h"

#include <QStringList>
#include <functional>

namespace zemko::report::test {

using namespace Qt::Literals::StringLiterals;

// A report whose handlers are set per test and that records every event it sees.
class ScriptedReport : public Report {
public:
    using Handler = std::function<void(ScriptedReport&)>;
    Handler onStart, onHeader, onDetail, onBefore, onFooter, onEnd;
    QStringList events;

    QString row() const {
        return dataSource().eof() ? u"eof"_s : QString::number(dataSource().position());
    }

protected:
    void reportStart() override {
        events << u"start"_s;
        call(onStart);
    }
    void pageHeaderFormat() override {
        events << u"header"_s + QString::number(pageNumber());
        call(onHeader);
    }
    void detailFormat() override {
        events << u"format:"_s + row();
        call(onDetail);
    }
    void detailBeforePrint() override {
        events << u"before:"_s + row();
        call(onBefore);
    }
    void pageFooterFormat() override {
        events << u"footer"_s + QString::number(pageNumber());
        call(onFooter);
    }
    void reportEnd() override {
        events << u"end"_s;
        call(onEnd);
    }

private:
    void call(const Handler& h) {
        if (h)
            h(*this);
    }
};

// A work database with the table "rows" (名前 TEXT, 金額 CURRENCY, 日付 DATETIME) holding
// `count` rows: 名前 "r0", "r1", ..., 金額 1000 * i + 50.
inline zemko::db::Database makeRows(const zemko::test::TempDir& dir, int count) {
    auto db = zemko::db::Database::create(dir.file(u"work.db"_s));
    db.execute(u"CREATE TABLE rows (名前 TEXT, 金額 CURRENCY, 日付 DATETIME)"_s);
    for (int i = 0; i < count; ++i)
        db.execute(u"INSERT INTO rows VALUES (?, ?, ?)"_s,
                   {QString(u"r"_s + QString::number(i)),
                    zemko::Currency::fromInteger(1000 * i + 50), QDate(2006, 7, 21).addDays(i)});
    return db;
}

// Page settings that give round numbers: A4 portrait (16838 twips high), margins of 1000.
inline void useSimplePage(Report& r) {
    r.pageSettings.leftMargin = 1000;
    r.pageSettings.topMargin = 1000;
    r.pageSettings.rightMargin = 1000;
    r.pageSettings.bottomMargin = 1000;
}

} // namespace zemko::report::test
