#pragma once

// The failure notices of a slip that could not be stored or deleted (the order screen's store
// and delete buttons, the history page's delete).

namespace zemko::order {

inline constexpr char16_t StoreFailedText[] = u"伝票を登録できませんでした。";
inline constexpr char16_t DeleteFailedText[] = u"伝票を削除できませんでした。";

} // namespace zemko::order
