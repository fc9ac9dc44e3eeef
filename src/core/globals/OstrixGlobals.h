// The process-wide variables of the core, shared by the application, the agent and the tool.
// Tests put them back to their start values with resetOstrixGlobals().
#pragma once

#include "OstrixRecords.h"

#include <QString>

class ZqDeviceRequester;
class ProfieController;
class TooltipManager;

extern Ostrix_PROFILE currFWProfile;  // transfer record of whole-slot reads and writes
extern Ostrix_PROFILE currSetProfile; // working record of the live writers
extern int currSetProfileID;          // slot the live writers address
extern Ostrix_PROFILE selProfile;     // the page being edited
extern bool isNeedSave;               // the page has edits not yet written to the mouse
extern bool isHaveNewName;            // a profile read named a nameless macro; the caller clears it
extern ZqDeviceRequester *sysDeviceReq;
extern ProfieController *sysProCon;
extern QString sysPath;               // the support folder, null until getSysPath ran
extern TooltipManager *sysTooltip;

void resetOstrixGlobals();
