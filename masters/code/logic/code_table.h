#pragma once

#include "platform/db/database.h"
#include "platform/db/value.h"
#include "platform/error/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace zemko::masters {

// An operation on a master hands its screen zemko::Outcome<>: done, or the failure with the
// database's text as its detail; the screen words the notice.

// The four code lists of コードマスタ, each 30 slots "01".."30"; a Null name is a free slot.
inline constexpr int CodeSlotCount = 30;
// Rows of wコードマスタ after a clear: blank lines for the grid, never stored.
inline constexpr int ClearedCodeRowCount = 98;
// The size of コードマスタ.sname in Shift_JIS bytes: the most a name takes.
inline constexpr int CodeNameMaxBytes = 255;

inline constexpr char16_t CodeStoreFailedText[] = u"コード表を登録できませんでした。";
inline constexpr char16_t CodeDeleteFailedText[] = u"コード表を削除できませんでした。";
inline constexpr char16_t CodeReadFailedText[] = u"コード表を読み込めませんでした。";

// "単位", "商品区分", "備考", "敬称", in the kind selector's order.
const QStringList& CodeKinds();
// True only for one of the four kinds (compared exactly): the store and the delete refuse
// anything else, so no typed text can reach or create another kind.
bool IsCodeKind(QStringView kind);
// Slot n (1-based) written with two digits: "01".."30".
QString SlotCode(int n);

// The non-Null names of a kind in slot order, as the other screens' lists show them. When the
// reading fails, the failure's detail is the database's text and the names read so far come with
// it.
zemko::Outcome<QStringList> ReadCodeNames(zemko::db::Database& data, QStringView kind);

// One row of wコードマスタ as the screen holds it.
struct CodeWorkRow {
    std::int64_t 行番号 = 0;
    bool チェック = false;
    zemko::Value code;
    zemko::Value sname;
};
QList<CodeWorkRow> ReadCodeWork(zemko::db::Database& work);

// Readコード表: wコードマスタ becomes the 30 slots of the kind, unticked; slot n holds the stored
// name of code n (Null where the kind has none). Stored rows with another code are left aside;
// of two stored rows with one code the later one fills the slot. All or nothing.
zemko::Outcome<> Readコード表(zemko::db::Database& data, zemko::db::Database& work,
                              const QString& kind);

// Clearコード表: wコードマスタ becomes 98 blank rows with the codes "1".."98". コードマスタ is not
// touched.
zemko::Outcome<> Clearコード表(zemko::db::Database& work);

// Entryコード表: in one transaction the kind's stored rows are replaced by the rows of
// wコードマスタ in 行番号 order (kcode, code, sname; an emptied name is stored as Null so its slot
// is free again). On failure nothing changes. Refuses a text that is no kind.
zemko::Outcome<> Entryコード表(zemko::db::Database& data, zemko::db::Database& work,
                               const QString& kind);

// Deleteコードマスタ: removes the ticked rows of wコードマスタ, moves the remaining names up into
// slots "01".. in their code order, writes those names into the kind's stored rows (walked in
// code order, at most 30) and makes wコードマスタ and wコードマスタソート the 30 compacted,
// unticked slots. Both databases change together or not at all. Refuses a text that is no kind.
zemko::Outcome<> Deleteコードマスタ(zemko::db::Database& data, zemko::db::Database& work,
                                    const QString& kind);

} // namespace zemko::masters
