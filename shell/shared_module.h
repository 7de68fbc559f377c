#pragma once

// The program-wide state that every screen reads. Only the writers named beside each variable
// write it. Everything runs on the one user-interface thread, so nothing here is locked.
//
// Two seams for tests: message boxes go through zemko::ui::currentPresenter() (install a
// zemko::ui::ScriptedPresenter with zemko::ui::ScopedPresenter), and today's date is Today(),
// which SetToday() can fix.

#include "platform/db/database.h"
#include "shell/company_settings.h"
#include "shell/print_data.h"
#include "shell/print_info.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace zemko::shell {

// Paths, set once by the start-up.
extern QString DataPath;    // the program's folder followed by "data/"
extern QString DataDBPath;  // DataPath + "ZemkoData2K.db", the main database
extern QString WorkDBPath;  // DataPath + "ZemkoWork2K.db", the work database
extern QString YubinDBPath; // DataPath + "yubin2000.db", the postal-code dictionary

// The two databases, open from the start-up until the main menu's close button.
extern zemko::db::Database DataDB;
extern zemko::db::Database WorkDB;

// The settings of 自社情報; written only by Read自社情報.
extern CompanySettingsRec CompanySettings;

// Print-layout records; only element 0 is filled (by Read印刷情報) and read.
extern std::array<PrnInfoRec, 8> PrnInfo;
// 0 when PrnInfo[0] holds the row of the layout being printed, -1 when that layout has no row;
// unset until the first print. Set by the order screen's print path from Read印刷情報.
extern std::optional<int> PrnInfoIndex;

// The print data of the order screen for the order reports, and its filled-line count.
extern PrnDataRec PrnData;
extern std::int16_t PrnLineNum;

// The count text that the list reports print ("listed/all"); set by the master screens.
extern QString ListPrintCount;

// The hint context: set by a screen's hint button, read by the hint screen when it loads.
extern QString HintFormName;
extern QString HintCtlName;
extern QString HintFormTitle;

// True after an edit of a quantity, price or amount on the order screen; False after a slip
// was loaded.
extern bool LinesEdited;

// Today's date: the system clock, unless a test fixed it with SetToday.
QDate Today();
// Fixes the date that Today() returns; an invalid date returns to the system clock.
void SetToday(QDate date);

} // namespace zemko::shell
