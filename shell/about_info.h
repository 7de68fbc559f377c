#pragma once

// What the about box says about the program's makers and where it sends the user.
namespace zemko::shell {

inline constexpr char16_t AboutNotice[] =
    u"このソフトウェアは Zemko プロジェクトが公開しています。";
inline constexpr char16_t AboutContact[] = u"Zemko プロジェクト\n"
                                           u"ご意見・ご質問はウェブサイトのお問い合わせ窓口へ\n"
                                           u"https://zemko.example/";
inline constexpr char16_t AboutWebAddress[] = u"https://zemko.example/";

} // namespace zemko::shell
