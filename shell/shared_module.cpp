/*
 * Defines the program-wide state declared in the header, plus the date seam: Today() returns the
 * date SetToday stored, or the system clock while none is stored.
 */
#include "shell/shared_module.h"

namespace zemko::shell {

QString DataPath;
QString DataDBPath;
QString WorkDBPath;
QString YubinDBPath;

zemko::db::Database DataDB;
zemko::db::Database WorkDB;

CompanySettingsRec CompanySettings;

std::array<PrnInfoRec, 8> PrnInfo;
std::optional<int> PrnInfoIndex;

PrnDataRec PrnData;
std::int16_t PrnLineNum = 0;

QString ListPrintCount;

QString HintFormName;
QString HintCtlName;
QString HintFormTitle;

bool LinesEdited = false;

namespace {
// A default QDate is invalid, so the clock is used until a valid date is set.
QDate fixedToday;
}

QDate Today() {
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

void SetToday(QDate date) {
    fixedToday = date;
}

} // namespace zemko::shell
