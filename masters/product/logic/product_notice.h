#pragma once

#include "platform/error/outcome.h"
#include "shell/screen_message.h"

#include <QString>
#include <optional>

namespace zemko::masters::product {

using zemko::shell::ScreenMessage;

// The list and the detail panel share these.
inline constexpr char16_t StoreFailedText[] = u"商品情報を登録できませんでした。";
inline constexpr char16_t DeleteFailedText[] = u"商品情報を削除できませんでした。";
inline constexpr char16_t SearchFailedText[] = u"検索できませんでした。";
inline constexpr char16_t CodeListFailedText[] = u"単位と商品区分の一覧を読み込めませんでした。";

} // namespace zemko::masters::product
