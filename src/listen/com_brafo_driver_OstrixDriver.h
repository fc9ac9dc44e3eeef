// The report forwarder: one instance per reader of the mouse's vendor reports. Every input report
// is logged and sent, as one message of type = report length with the first 9 report bytes, to
// every registered client; the device's removal reaches them as the service-was-closed message.
// It decodes nothing; the input driver of the kernel keeps the pointer working on its own.
#pragma once

#include "ZqDriverMetaClass.h"

#include <QByteArray>
#include <QObject>
#include <QVariantMap>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class ZqDriverReportSource;

// A registered client's callback: message type, argument bytes, argument size.
using ZqDriverInterestHandler = std::function<void(std::uint32_t, const void *, std::size_t)>;

class com_brafo_driver_OstrixDriver : public QObject {
    Q_OBJECT
public:
    static const ZqDriverMetaClass gMetaClass;

    // `properties` are the instance's registry properties ("idVendor", "idProduct" as numbers,
    // and what else its provider knows). The source is opened when the first client registers.
    com_brafo_driver_OstrixDriver(QVariantMap properties, std::unique_ptr<ZqDriverReportSource> source,
                                  QObject *parent = nullptr);
    ~com_brafo_driver_OstrixDriver() override;

    virtual const ZqDriverMetaClass *getMetaClass() const;
    // Accepts anything and changes nothing.
    virtual int setProperties(const QVariantMap &properties);
    // Logs the report and messages the clients; the options are passed on unchanged.
    virtual int handleReport(const QByteArray &report, int reportType, std::uint32_t options);

    QVariantMap registryProperties() const { return m_properties; }
    QString sourceName() const;

    // Registers a client; returns its registration (never 0), or 0 once the instance is gone.
    std::uint64_t addInterest(ZqDriverInterestHandler handler);
    void removeInterest(std::uint64_t registration);
    int interestCount() const { return static_cast<int>(m_clients.size()); }

    // Sends one message to every client registered at the time of the call.
    void messageClients(std::uint32_t type, const void *argument, std::size_t size);

    // The device went away: the clients get the service-was-closed message, then nothing more.
    void terminate();
    bool isTerminated() const { return m_terminated; }

    // The report message exactly as the clients get it: type and the 9-byte argument.
    struct ReportMessage {
        std::uint32_t type = 0;
        std::uint8_t argument[9] = {};
    };
    static ReportMessage reportMessage(const QByteArray &report);
    // "Ostrix Mouse3 Report: 3 a3 2 20 20 0 0 0 0 leng=9"
    static QString reportLogLine(const ReportMessage &message);

signals:
    void terminated();

private:
    void openSource();

    QVariantMap m_properties;
    std::unique_ptr<ZqDriverReportSource> m_source;
    std::map<std::uint64_t, ZqDriverInterestHandler> m_clients;
    std::uint64_t m_nextRegistration = 1;
    bool m_sourceOpened = false;
    bool m_terminated = false;
};
