// Test doubles for the listener: a report source a test feeds by hand, a provider listing the
// instances a test says exist, a bus whose devices a test plugs, and a handler recording
// everything it is told in order.
#pragma once

#include "ZqDriverProvider.h"
#include "ZqDriverReportSource.h"
#include "ZqUSBDealwithObj.h"
#include "ZqUsbBus.h"

#include <QPointer>
#include <QStringList>
#include <map>
#include <ostream>
#include <vector>

// Readable failure messages for the event lists.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class ScriptedReportSource : public ZqDriverReportSource {
    Q_OBJECT
public:
    int open() override { ++opens; return openError; }
    QString describe() const override { return QStringLiteral("scripted"); }
    void feed(const QByteArray &report) { emit reportRead(report); }
    void end() { emit ended(); }

    int openError = 0;
    int opens = 0;
};

class ScriptedProvider : public ZqDriverProvider {
public:
    // Lists an instance until withdraw(key); its source is handed out once, when it is created.
    ScriptedReportSource *add(const QString &key, int vid, int pid, const QString &usbDevice = QString());
    void withdraw(const QString &key) { m_listed.erase(key); }
    ScriptedReportSource *source(const QString &key) const;
    QList<ZqDriverCandidate> scan(const QString &className) override;
    int scans = 0;

private:
    struct Listed {
        int vid = 0;
        int pid = 0;
        QString usbDevice;
        QPointer<ScriptedReportSource> source;
        bool handedOut = false;
    };
    std::map<QString, Listed> m_listed;
};

class ScriptedBus : public ZqUsbBus {
    Q_OBJECT
public:
    void plug(std::uint32_t service, std::uint16_t vid, std::uint16_t pid, bool announce = true,
              const QString &devicePath = QString());
    void unplug(std::uint32_t service);
    QList<ZqUsbDeviceInfo> devices() const override { return m_devices; }
    int controlRequest(std::uint32_t, IOUSBDevRequest &) override { return 0; }
    int openExclusive(std::uint32_t) override { return 0; }
    int resetDevice(std::uint32_t) override { return 0; }
    int reenumerateDevice(std::uint32_t) override { return 0; }

private:
    QList<ZqUsbDeviceInfo> m_devices;
};

class RecordingHandler : public ZqUSBDealwithObj {
    Q_OBJECT
public:
    QString notifyDevStatusStr() override { return QStringLiteral("OstrixDevStatus"); }
    void andDevPro() override { events << "add"; ZqUSBDealwithObj::andDevPro(); }
    void removeDevPro() override { events << "remove"; ZqUSBDealwithObj::removeDevPro(); }
    void didEndInit() override { events << (isOnDev() ? "init:on" : "init:off"); }
    void dealWithMsg(const std::uint8_t *report) override;

    QStringList events;               // "add", "remove", "init:on", "report:03 a3 02 ..."
    std::vector<QVariantMap> statuses;

protected:
    void postDevStatus(const QString &, const QVariantMap &userInfo) override { statuses.push_back(userInfo); }
};
