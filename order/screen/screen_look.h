#pragma once

// What the order screen's two pages share in their look.
namespace zemko::order::look {

// The holidays the date boxes' calendars mark.
constexpr char16_t Holidays[] = u"1/1,1/15,2/11,4/29,5/3,5/4,5/5,7/20,9/15,10/10,11/3,11/23,12/23";

// The tooltip of the supplier and product lookups (and of the hint buttons), and of the close
// buttons.
constexpr char16_t LookupTip[] = u"仕入先検索　:  検索フォームを開きます";
constexpr char16_t CloseTip[] = u"Qeb発注書を終了します。伝票の登録は忘れてませんか";

} // namespace zemko::order::look
