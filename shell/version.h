#pragma once

namespace zemko::shell {

// The program's version and release date: shown by the main menu and the about box, and stamped
// into 自社情報 by the schema upgrade so that later starts skip it.
inline constexpr char16_t ProgramVersion[] = u"2.30";
inline constexpr char16_t ReleaseDate[] = u"2006/07/21";

} // namespace zemko::shell
