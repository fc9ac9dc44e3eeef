#include "OstrixGlobals.h"

Ostrix_PROFILE currFWProfile{};
Ostrix_PROFILE currSetProfile{};
int currSetProfileID = 0;
Ostrix_PROFILE selProfile{};
bool isNeedSave = false;
bool isHaveNewName = false;
ZqDeviceRequester *sysDeviceReq = nullptr;
ProfieController *sysProCon = nullptr;
QString sysPath;
TooltipManager *sysTooltip = nullptr;

// The singletons behind the pointers live until the process ends; only the pointers reset.
void resetOstrixGlobals()
{
    currFWProfile = {};
    currSetProfile = {};
    currSetProfileID = 0;
    selProfile = {};
    isNeedSave = false;
    isHaveNewName = false;
    sysDeviceReq = nullptr;
    sysProCon = nullptr;
    sysPath = QString();
    sysTooltip = nullptr;
}
