/*
 * Sets up each order-report test. SetUp builds the delivered databases in a temporary directory,
 * opens the work database and fills the report input with one ordinary order. A test then reshapes
 * w明細 through fillLines and setLine, changes input, and calls run to build a report from that
 * state. Pages are read by control name through texts and textOf. External programs are found and
 * run through tool and runTool. fillLines rebuilds every row, so it must come before any setLine.
 */
#pragma once

#include "orderprint/order_report.h"
#include "platform/db/database.h"
#include "platform/report/page.h"
#include "platform/ui/fonts.h"
#include "tests/support/delivered_databases.h"
#include "tests/support/temp_dir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace zemko::orderprint::test {

using namespace Qt::Literals::StringLiterals;

inline constexpr OrderLayoutId allLayouts[] = {OrderLayoutId::HA4, OrderLayoutId::HA4B,
                                               OrderLayoutId::HA4C, OrderLayoutId::HB5};

// The delivered work database with a 99-row w明細, and the report input of an ordinary order:
// every switch on, no 印刷情報 row, era dates, no decimals.
class OrderReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        zemko::ui::installFontSubstitutions();
        paths = zemko::test::makeDatabases(dir);
        work = zemko::db::Database::open(paths.work);
        // The report reads w明細 from this path, the same file that work edits, so row changes made
        // through work reach the next run.
        input.workDBPath = paths.work;

        input.company.自社名 = u"株式会社ゼムコ"_s;
        input.company.自社情報 = u"〒100-0001\n東京都千代田区千代田1-1\nTEL 03-0000-0000"_s;
        input.company.年号 = u"和暦"_s;
        input.company.小数 = u"使用しない"_s;

        zemko::shell::PrnDataRec& data = input.data;
        data.日付 = u"平成18年07月21日"_s;
        data.仕入先名 = u"山田商店"_s;
        data.仕入先情報 = u"〒150-0002\n東京都渋谷区渋谷2-2\nTEL 03-1111-2222"_s;
        data.件名 = u"事務用品"_s;
        data.メモ = u"納期厳守\n午前着"_s;
        data.敬称 = u"御中"_s;
        // The totals are set on their own and do not follow the rows: the single row from
        // fillLines(1) has amount 100, yet the totals print 1,000, 50 and 1,050.
        data.税抜計 = zemko::Currency::fromInteger(1000);
        data.消費税 = zemko::Currency::fromInteger(50);
        data.合計 = zemko::Currency::fromInteger(1050);
        data.発注金額 = zemko::Currency::fromInteger(1050);
        data.日付印刷 = true;
        data.単価印刷 = true;
        data.金額印刷 = true;
        fillLines(1);
    }

    void TearDown() override { work.close(); }

    // w明細 as 99 rows: rows 1..filled hold "品目k", k pieces at 100; the input's line count
    // = filled.
    void fillLines(int filled) {
        work.execute(u"DELETE FROM w明細"_s);
        for (int n = 1; n <= 99; ++n) {
            // Rows past filled still exist but hold only their row number; fillLines(3), for
            // example, gives 品目1 to 品目3 with quantities 1, 2, 3 and amounts 100, 200, 300, then
            // rows 4 to 99 bare.
            if (n <= filled)
                work.execute(u"INSERT INTO w明細 (行番号, 品名, 数量, 単位, 単価, 金額, 備考) "
                             u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                             {n, QString(u"品目"_s + QString::number(n)), double(n), u"個"_s,
                              zemko::Currency::fromInteger(100),
                              zemko::Currency::fromInteger(100 * n),
                              QString(u"備考"_s + QString::number(n))});
            else
                work.execute(u"INSERT INTO w明細 (行番号) VALUES (?)"_s, {n});
        }
        input.lineCount = static_cast<std::int16_t>(filled);
    }

    // Sets fields of one row of w明細.
    void setLine(int n, const zemko::db::Assignments& values) {
        work.updateRows(u"w明細"_s, values, u"行番号 = ?"_s, {n});
    }

    // Each call builds a new report from input as it stands, so changes to input or w明細 made
    // before it take effect.
    std::unique_ptr<OrderReport> run(OrderLayoutId id) {
        auto report = createOrderReport(id, input);
        report->run();
        return report;
    }

    zemko::test::TempDir dir;
    zemko::test::DatabasePaths paths;
    zemko::db::Database work;
    OrderReportInput input;
};

inline QStringList texts(const zemko::report::Page& page, const QString& name) {
    QStringList list;
    for (const zemko::report::TextItem* t : page.texts(name))
        list << t->text;
    return list;
}

// The text of a control on the page; a null string when it printed nothing there.
inline QString textOf(const zemko::report::Page& page, const QString& name) {
    const zemko::report::TextItem* t = page.text(name);
    return t ? t->text : QString();
}

inline QString tool(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

// Only standard output is returned, decoded as UTF-8; the exit code and standard error are not
// looked at, and the wait is capped at 60 seconds.
inline QString runTool(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(tool(name), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The macro ends in GTEST_SKIP, which returns from the test body, so it must stand as a statement
// at the top of a test, before anything it guards.
#define REQUIRE_POPPLER()                                                                          \
    if (::zemko::orderprint::test::tool(u"pdftotext"_s).isEmpty() ||                               \
        ::zemko::orderprint::test::tool(u"pdfinfo"_s).isEmpty())                                   \
    GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) are not installed"

} // namespace zemko::orderprint::test
