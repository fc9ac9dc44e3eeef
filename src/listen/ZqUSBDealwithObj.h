// Base class of the listener's message handlers: keeps whether the mouse is present, posts the
// device status to other processes ("type" and values on the session bus) and offers the hooks a
// program overrides. Decoding reports is the subclass's business.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>

class OstrixDistributedCenter;

class ZqUSBDealwithObj : public QObject {
    Q_OBJECT
public:
    explicit ZqUSBDealwithObj(QObject *parent = nullptr);
    ~ZqUSBDealwithObj() override;

    bool isOnDev() const { return m_isOnDev; }
    void setIsOnDev(bool value) { m_isOnDev = value; }

    // Hooks.
    virtual bool openDeviceWhenAdd();
    // Name of the status notification; null: no status is posted.
    virtual QString notifyDevStatusStr();
    // Program to start when the mouse arrives; null: none.
    virtual QString deviceOptionPath();
    // One forwarded report; at least 8 bytes readable.
    virtual void dealWithMsg(const std::uint8_t *report);
    virtual void didEndInit();

    // {"type": type, "value": value}
    void sendDevStatus(int type, int value);
    // {"type": type, "value1": ValueArrs[0], ...}
    void sendDevStatus(int type, const QList<int> &ValueArrs);

    virtual void andDevPro();
    virtual void removeDevPro();
    // True when it started the program or found it missing; false when it was not asked to or
    // the program already runs.
    bool openDeviceOption();

    // Where the status goes; the session bus's centre unless a test gives another.
    void setNotificationCenter(OstrixDistributedCenter *center) { m_center = center; }

protected:
    // Where a status goes: the session bus unless a subclass (a test) takes it.
    virtual void postDevStatus(const QString &name, const QVariantMap &userInfo);
    virtual bool isProgramRunning(const QString &path);
    virtual bool startProgram(const QString &path);

private:
    void post(const QVariantMap &userInfo);

    bool m_isOnDev = false;
    OstrixDistributedCenter *m_center = nullptr;
};
