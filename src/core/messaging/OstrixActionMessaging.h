// The application's senders of "OstrixSettingChange" and the agent's readers of the
// application's preferences file. Receiving is the job of each program's handler.
#pragma once

#include <QList>
#include <QString>

namespace OstrixAction {

// Senders (application side). Each posts at once on the session bus and returns whether the
// bus took it; a message nobody receives is simply lost.
bool sendMessageToDaemon(int code);
bool sendMessageToDaemon(int code, const QList<int> &ValueArrs);
bool sendProfileChangeToDaemon(int slot);
bool sendModeChangeToDaemon(int mode);
bool sendDPiChangeToDaemon(int level, int X, int Y);
bool sendRateChangeToDaemon(int rate);
bool setIsDpiTem(bool flag);
bool sendRelaunchDaemon();

// Readers (agent side); the file is read anew at each call.
// The on-screen-display switch "OSDTag"; true when the key or the file is missing.
bool daemonGetOsd();
// "Profile_<slot>_<button index>", or a null string when there is none.
QString daemonGetLaunchPath(int slot, int BIndex);
// "LinkApp"/"Profile_<slot>" when "LinkApp"/"IsActive_Profile_<slot>" is true, else null.
QString daemonGetLinkAppPath(int slot);

} // namespace OstrixAction
