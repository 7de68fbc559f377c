#pragma once

#include <QString>
#include <array>

namespace zemko::printsettings {

// The four print-layout settings screens, one per layout code of 印刷情報.
enum class PrintLayoutScreen { HA4 = 0, HA4B = 1, HA4C = 2, HB5 = 3 };

// What tells the four screens apart.
struct PrintLayoutInstance {
    PrintLayoutScreen id;
    QString formName; // registry name and objectName: "SetPrnHA4", ...
    QString caption;  // window title: "A4白紙", ...
    QString code;     // 型番 of 印刷情報: "HA4", ...
    QString target; // the text of the store's confirmation and completion: "A4白紙 伝票設定"
};

const std::array<PrintLayoutInstance, 4>& printLayoutInstances();
const PrintLayoutInstance& printLayoutInstance(PrintLayoutScreen id);

} // namespace zemko::printsettings
