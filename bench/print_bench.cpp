// The 99-line order laid out and saved as PDF (A4, the first layout) beside bare QPainter on
// QPdfWriter painting the same texts and rules: the texts with their fonts, boxes and
// alignment, the lines and frames with their pens.
#include "bench/bench_fixtures.h"
#include "bench/side_by_side.h"
#include "orderprint/order_report.h"
#include "platform/report/output.h"
#include "platform/report/page.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace zemko;
using namespace Qt::Literals::StringLiterals;

namespace {

// An order of 99 lines in the work database's w明細, with the company and slip fields a printed
// order reads; lineCount matches the rows written.
struct PrintFixture : bench::DeliveredDatabases {
    orderprint::OrderReportInput input;

    PrintFixture() {
        input.workDBPath = work.path();
        input.company.自社名 = u"株式会社ゼムコ"_s;
        input.company.自社情報 = u"〒100-0001\n東京都千代田区千代田1-1\nTEL 03-0000-0000"_s;
        input.company.年号 = u"和暦"_s;
        input.company.小数 = u"使用しない"_s;
        shell::PrnDataRec& data = input.data;
        data.日付 = u"令和08年12月16日"_s;
        data.仕入先名 = u"山田商店"_s;
        data.仕入先情報 = u"〒150-0002\n東京都渋谷区渋谷2-2\nTEL 03-1111-2222"_s;
        data.件名 = u"事務用品"_s;
        data.メモ = u"納期厳守\n午前着"_s;
        data.敬称 = u"御中"_s;
        data.税抜計 = Currency::fromInteger(495000);
        data.消費税 = Currency::fromInteger(49500);
        data.合計 = Currency::fromInteger(544500);
        data.発注金額 = Currency::fromInteger(544500);
        data.日付印刷 = true;
        data.単価印刷 = true;
        data.金額印刷 = true;
        db::Transaction tx(work);
        work.execute(u"DELETE FROM w明細"_s);
        for (int n = 1; n <= 99; ++n)
            work.execute(u"INSERT INTO w明細 (行番号, 品名, 数量, 単位, 単価, 金額, 備考) "
                         u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                         {n, u"品目%1 六角ボルト M8×30"_s.arg(n), double(n), u"個"_s,
                          Currency::fromInteger(100), Currency::fromInteger(100 * n),
                          u"備考%1"_s.arg(n)});
        tx.commit();
        input.lineCount = 99;
    }
};

// Creates the report for the HA4 layout, runs it and returns the finished document.
report::Document layOut(const orderprint::OrderReportInput& input) {
    auto r = orderprint::createOrderReport(orderprint::OrderLayoutId::HA4, input);
    r->run();
    return r->document();
}

// What bare QPainter draws: the same items, without the report run or our painter.
void barePdf(const report::Document& doc, const QString& path) {
    QPdfWriter writer(path);
    // With the resolution set to twipsPerInch, the page's twip coordinates are device units and
    // are painted unscaled.
    writer.setResolution(report::twipsPerInch);
    writer.setPageLayout(doc.pageLayout());
    QPainter p(&writer);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const report::PageItem& item : doc.page(i).items) {
            if (const auto* t = std::get_if<report::TextItem>(&item)) {
                // Skips texts that are empty, that have no positive size or that have an empty
                // box.
                if (t->text.isEmpty() || !(t->font.size > 0) || t->rect.isEmpty())
                    continue;
                QFont font(t->font.family);
                // Turns point sizes into pixel sizes in twips: the size times twipsPerPoint,
                // rounded.
                font.setPixelSize(qRound(t->font.size * report::twipsPerPoint));
                font.setBold(t->font.bold);
                p.setFont(font);
                p.setPen(t->color);
                // The item's alignment flags, plus word wrap when asked for, go straight to
                // drawText.
                p.drawText(QRectF(t->rect),
                           int(t->alignment) | (t->wordWrap ? int(Qt::TextWordWrap) : 0), t->text);
            } else if (const auto* l = std::get_if<report::LineItem>(&item)) {
                p.setPen(QPen(l->color, l->width, l->style));
                p.drawLine(l->from, l->to);
            } else if (const auto* fr = std::get_if<report::FrameItem>(&item)) {
                p.setPen(QPen(fr->color, fr->width, fr->style));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(fr->rect));
            }
        }
    }
    p.end();
}

void BM_OrderPdf99Lines(benchmark::State& state) {
    PrintFixture f;
    QTemporaryDir out;
    const QString ours = out.filePath(u"ours.pdf"_s);
    const QString bare = out.filePath(u"bare.pdf"_s);
    // The document is laid out once outside the timing, so the bare side times painting only,
    // while ours times layout plus saving.
    const report::Document laidOut = layOut(f.input);
    bench::sideBySide(
        state,
        [&] {
            const report::Document doc = layOut(f.input);
            // Any result other than Done marks the run as an error.
            if (report::savePdf(doc, ours) != report::OutputResult::Done)
                state.SkipWithError("no PDF");
        },
        [&] { barePdf(laidOut, bare); });
    // Reports the laid-out document's page count as the pages counter.
    state.counters["pages"] = laidOut.pageCount();
}
BENCHMARK(BM_OrderPdf99Lines)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
