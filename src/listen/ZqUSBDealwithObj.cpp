// Status posting and the arrival/removal defaults; the program start is the plain one (an
// executable file started detached), which a subclass may refine.
#include "ZqUSBDealwithObj.h"

#include "OstrixDistributedCenter.h"
#include "ZqRunningPrograms.h"

#include <QFileInfo>
#include <QProcess>

// Tracks whether the mouse is present and posts status maps. Both sendDevStatus() forms, and
// through them arrival and removal, go through post(), which asks notifyDevStatusStr() for the
// name and hands on to postDevStatus(). On arrival, openDeviceOption() first decides whether a
// program is to be started; the default hooks name no program and no notification, so a plain
// instance posts nothing.
ZqUSBDealwithObj::ZqUSBDealwithObj(QObject *parent) : QObject(parent) {}

ZqUSBDealwithObj::~ZqUSBDealwithObj() = default;

bool ZqUSBDealwithObj::openDeviceWhenAdd() { return false; }
QString ZqUSBDealwithObj::notifyDevStatusStr() { return QString(); }
QString ZqUSBDealwithObj::deviceOptionPath() { return QString(); }
void ZqUSBDealwithObj::dealWithMsg(const std::uint8_t *) {}
void ZqUSBDealwithObj::didEndInit() {}

void ZqUSBDealwithObj::post(const QVariantMap &userInfo)
{
    const QString name = notifyDevStatusStr();
    if (name.isNull())
        return;
    postDevStatus(name, userInfo);
}

void ZqUSBDealwithObj::postDevStatus(const QString &name, const QVariantMap &userInfo)
{
    // A centre set with setNotificationCenter() wins; the default one is looked up only when none
    // is set.
    OstrixDistributedCenter *center = m_center != nullptr ? m_center : OstrixDistributedCenter::defaultCenter();
    center->postNotificationName(name, QStringLiteral(""), userInfo);
}

void ZqUSBDealwithObj::sendDevStatus(int type, int value)
{
    post({{QStringLiteral("type"), type}, {QStringLiteral("value"), value}});
}

void ZqUSBDealwithObj::sendDevStatus(int type, const QList<int> &ValueArrs)
{
    QVariantMap info{{QStringLiteral("type"), type}};
    // Values are numbered from 1: type 5 with {7, 9} gives type 5, value1 7 and value2 9. An empty
    // list posts the type alone.
    for (qsizetype i = 0; i < ValueArrs.size(); ++i)
        info.insert(QStringLiteral("value%1").arg(i + 1), ValueArrs.at(i));
    post(info);
}

void ZqUSBDealwithObj::andDevPro()
{
    m_isOnDev = true;
    // The 101 status covers a program that is already running or not wanted; when
    // openDeviceOption() returns true, nothing is posted here.
    if (!openDeviceOption())
        sendDevStatus(101, 101);
}

void ZqUSBDealwithObj::removeDevPro()
{
    m_isOnDev = false;
    sendDevStatus(100, 100);
}

bool ZqUSBDealwithObj::openDeviceOption()
{
    if (!openDeviceWhenAdd())
        return false;
    const QString path = deviceOptionPath();
    if (path.isNull())
        return false;
    if (isProgramRunning(path))
        return false;
    const QFileInfo program(path);
    if (program.exists() && program.isFile() && program.isExecutable())
        startProgram(path);
    return true;
}

bool ZqUSBDealwithObj::isProgramRunning(const QString &path)
{
    return ZqRunningPrograms::isRunning(path);
}

bool ZqUSBDealwithObj::startProgram(const QString &path)
{
    return QProcess::startDetached(path, {});
}
