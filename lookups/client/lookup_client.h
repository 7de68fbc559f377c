#pragma once

// The callers' side of the three lookup components: one call runs one lookup by the component's
// protocol (create the class by its id, set the inputs, show, fetch the result, read the
// outputs, release). A component that cannot be created gives no choice and shows nothing; so
// does a dialog closed without a choice. A component whose show fails (it could not open its
// database) gives no choice and shows the failure notice OpenFailedText with the reason.
//
// The postal button of a screen is one call:
//   connect(cmd郵便, &QPushButton::clicked, this, [this] { lookups::FillPostalAddress(txt住所); });

#include "lookups/interfaces/cls_siiresaki_qeb.h"
#include "lookups/interfaces/cls_syohin_qeb.h"
#include "lookups/interfaces/cls_yubin_qeb.h"
#include "platform/db/currency.h"
#include "platform/db/value.h"

#include <QString>
#include <optional>

namespace zemko::ui {
class TextBox;
}

namespace zemko::lookups {

inline constexpr char16_t OpenFailedText[] = u"データを開けませんでした。";

struct PostalChoice {
    QString code;    // as the dialog's code box held it, normally seven digits
    QString address; // prefecture, city, town and street number run together
    bool operator==(const PostalChoice&) const = default;
};

struct ProductPick {
    Value 品名;
    Value 単位;
    Currency 単価;
    Value 商品区分;
    bool 非課税 = false;
    Value ふりがな;
};

// One postal lookup over the main database `dataPath` and the dictionary `yubinPath`.
std::optional<PostalChoice> PostalLookup(const QString& dataPath, const QString& yubinPath);
// One supplier lookup over the supplier master of `dataPath`; the chosen name.
std::optional<QString> SupplierLookup(const QString& dataPath);
// One product lookup over the product master of `path` (ours, or another program's SQLite or
// Access file); `decimals` shows the unit prices with decimals.
std::optional<ProductPick> ProductLookup(const QString& path, bool decimals);

// The text an empty address box receives: "〒", the code as 123-4567, a line break (CR LF),
// the address.
QString PostalAddressText(const PostalChoice& choice);

// A screen's postal button: without the dictionary file at YubinDBPath the catalogue's
// ファイルなし notice for "郵便番号辞書"; otherwise one lookup over DataDBPath and YubinDBPath,
// whose choice fills `box` only when the box is empty (typed text is never replaced or extended).
// True when the box was filled.
bool FillPostalAddress(zemko::ui::TextBox* box);

} // namespace zemko::lookups
