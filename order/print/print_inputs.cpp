/*
 * Copies the order screen's values into the shell's program-wide PrnData, counts the lines into
 * PrnLineNum and loads the layout's 印刷情報 row, then gathers those same variables into the report's
 * input. fillPrintData has to run before orderReportInput, which only reads what the fill wrote.
 */
#include "order/print/print_inputs.h"

#include "order/print/line_count.h"
#include "shell/print_info.h"
#include "shell/shared_module.h"

#include <QStringList>

namespace zemko::order {

zemko::Outcome<> fillPrintData(zemko::orderprint::OrderLayoutId layout,
                               const OrderPrintValues& values) {
    using namespace zemko::shell;
    PrnData.日付 = values.日付;
    PrnData.仕入先情報 = values.仕入先情報;
    PrnData.仕入先名 = values.仕入先名;
    PrnData.件名 = values.件名;
    PrnData.メモ = values.メモ;
    PrnData.敬称 = values.敬称;
    PrnData.税抜計 = values.税抜計;
    PrnData.消費税 = values.消費税;
    PrnData.合計 = values.合計;
    PrnData.発注金額 = values.発注金額;
    QStringList what;
    QStringList details;
    const zemko::Outcome<std::int16_t> lines = GetLineNum請求明細();
    // A failed count still carries a value (0 when the lines could not be read), so PrnLineNum is
    // written on every call.
    PrnLineNum = *lines;
    if (!lines) {
        what << QString::fromUtf16(LinesReadFailedText);
        details << lines.failure()->detail;
    }
    const zemko::Outcome<int> info =
        Read印刷情報(DataDB, zemko::orderprint::orderLayout(layout).code);
    // The index is stored even when the load fails; orderReportInput uses it only when it names a
    // row of PrnInfo.
    PrnInfoIndex = *info;
    if (!info) {
        what << info.failure()->what;
        details << info.failure()->detail;
    }
    // Both failures go into one outcome: when the count and the load both fail, `what` and
    // `detail` each get two lines, the count's first.
    if (!what.isEmpty())
        return zemko::Outcome<>::failed({what.join(u'\n'), details.join(u'\n')});
    return {};
}

zemko::orderprint::OrderReportInput orderReportInput() {
    using namespace zemko::shell;
    zemko::orderprint::OrderReportInput input;
    input.data = PrnData;
    input.lineCount = PrnLineNum;
    // PrnInfo[PrnInfoIndex] belongs to the layout being printed; -1 (no row) or unset gives none.
    const int row = PrnInfoIndex.value_or(-1);
    // An index at or past PrnInfo's end also leaves layoutRow unset.
    if (row >= 0 && row < static_cast<int>(PrnInfo.size()))
        input.layoutRow = PrnInfo[static_cast<std::size_t>(row)];
    input.company = CompanySettings;
    input.workDBPath = WorkDBPath;
    return input;
}

} // namespace zemko::order
