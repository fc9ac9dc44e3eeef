/*
 * Connects the process to the mouse and turns failed transfers into one message per command. The
 * constructor puts the shared requester into the global sysDeviceReq, which all other methods here
 * use, so a session must exist before any transfer. beginTransfers() notes the requester's failure
 * count and transfersSucceeded() compares against it.
 */
#include "CtlMouseSession.h"

#include "CtlOutput.h"
#include "OstrixBuildConfig.h"
#include "OstrixGlobals.h"
#include "ZqDeviceRequester.h"

#include <cerrno>

CtlMouseSession::CtlMouseSession()
{
    ZqDeviceRequester *requester = ZqDeviceRequester::shareDeviceReq();
    sysDeviceReq = requester;
    // The requester's console messages go to standard output, which belongs to the result;
    // failures are reported by this session instead.
    requester->setIsPrintMsg(false);
    requester->listenDevWithVid(OstrixBuild::usbVendorId, OstrixBuild::usbProductId);
}

bool CtlMouseSession::requireMouse() const
{
    if (sysDeviceReq->isDevOn())
        return true;
    Ctl::err(QStringLiteral("no Ostrix mouse found. Plug it in (or start 'ostrix-virtual-mouse run') and try again."));
    return false;
}

QString CtlMouseSession::productName() const
{
    // Gives a null string when no mouse is selected.
    const auto current = sysDeviceReq->currDevDic();
    return current ? current->name : QString();
}

void CtlMouseSession::beginTransfers()
{
    m_failuresBefore = sysDeviceReq->failedRequestCount();
}

bool CtlMouseSession::transfersSucceeded(const QString &what) const
{
    // The requester's count keeps running, so only the difference belongs to this command: 3
    // before and 5 now means 2 failed transfers.
    const std::uint64_t failures = sysDeviceReq->failedRequestCount() - m_failuresBefore;
    if (failures == 0)
        return true;
    // This is the error of the last failed request only, even if several failed for different
    // reasons. Missing permission is tested first because its remedy is a udev rule, not plugging
    // in again or retrying.
    const int code = sysDeviceReq->lastRequestError();
    if (code == EACCES || code == EPERM) {
        Ctl::err(QStringLiteral("%1 failed: the mouse is present but may not be opened by this user. "
                                "Install the udev rule (packaging/udev/70-ostrix.rules into /etc/udev/rules.d, "
                                "then 'udevadm control --reload && udevadm trigger') and plug the mouse in again.")
                     .arg(what));
    } else if (!sysDeviceReq->isDevOn() || code == EPIPE || code == ECONNRESET || code == ENOENT || code == ENODEV) {
        Ctl::err(QStringLiteral("%1 failed: %2 transfer(s) did not reach the mouse (error %3); was it unplugged? "
                                "Plug it in and run the command again.").arg(what).arg(failures).arg(code));
    } else {
        Ctl::err(QStringLiteral("%1 failed: %2 transfer(s) did not reach the mouse (error %3). Run the command again.")
                     .arg(what).arg(failures).arg(code));
    }
    return false;
}
