// Report forwarding: the log line in the kernel debug form, one message per report, and the
// removal message when the source ends. Clients may register or leave while being messaged.
#include "com_brafo_driver_OstrixDriver.h"

#include "ZqDriverMessages.h"
#include "ZqDriverReportSource.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <vector>

// Turns the reports of one source into messages to registered clients. The constructor wires the
// source's two signals: a read report goes through handleReport, which builds the fixed-size
// message, logs it and passes it to messageClients, while the end of the source leads to
// terminate. Nothing is read until addInterest stores the first client and opens the source. After
// terminate, the client map is empty and addInterest refuses newcomers.
Q_LOGGING_CATEGORY(lcOstrixDriver, "ostrix.driver")

const ZqDriverMetaClass com_brafo_driver_OstrixDriver::gMetaClass = {"com_brafo_driver_OstrixDriver",
                                                                     "IOUSBHIDDriver"};

com_brafo_driver_OstrixDriver::com_brafo_driver_OstrixDriver(QVariantMap properties,
                                                             std::unique_ptr<ZqDriverReportSource> source,
                                                             QObject *parent)
    : QObject(parent), m_properties(std::move(properties)), m_source(std::move(source))
{
    if (m_source) {
        connect(m_source.get(), &ZqDriverReportSource::reportRead, this,
                [this](const QByteArray &report) { handleReport(report, 0, 0); });
        connect(m_source.get(), &ZqDriverReportSource::ended, this, &com_brafo_driver_OstrixDriver::terminate);
    }
}

// Defined here because the header only forward-declares ZqDriverReportSource, and the unique_ptr
// needs the complete type to delete it.
com_brafo_driver_OstrixDriver::~com_brafo_driver_OstrixDriver() = default;

const ZqDriverMetaClass *com_brafo_driver_OstrixDriver::getMetaClass() const
{
    return &gMetaClass;
}

int com_brafo_driver_OstrixDriver::setProperties(const QVariantMap &)
{
    qCDebug(lcOstrixDriver).noquote().nospace() << "properties  ";
    return ZqDriverMessage::returnSuccess;
}

// The type is the low byte of the length, and at most 9 bytes are copied; the rest of the argument
// stays zero. A 3-byte report gives type 3 and six zero bytes after its data, a 12-byte report
// gives type 12 with its first 9 bytes.
com_brafo_driver_OstrixDriver::ReportMessage com_brafo_driver_OstrixDriver::reportMessage(const QByteArray &report)
{
    ReportMessage message;
    message.type = static_cast<std::uint8_t>(report.size() & 0xFF);
    const auto copied = static_cast<std::size_t>(std::min<qsizetype>(message.type, sizeof message.argument));
    std::memcpy(message.argument, report.constData(), std::min<std::size_t>(copied, static_cast<std::size_t>(report.size())));
    return message;
}

// Bytes and length are both written in hexadecimal without padding, so a 10-byte report ends in
// "leng=a".
QString com_brafo_driver_OstrixDriver::reportLogLine(const ReportMessage &message)
{
    QString line = QStringLiteral("Ostrix Mouse3 Report:");
    for (std::uint8_t byte : message.argument)
        line += QLatin1Char(' ') + QString::number(byte, 16);
    line += QStringLiteral(" leng=") + QString::number(message.type, 16);
    return line;
}

int com_brafo_driver_OstrixDriver::handleReport(const QByteArray &report, int, std::uint32_t)
{
    const ReportMessage message = reportMessage(report);
    qCDebug(lcOstrixDriver).noquote() << reportLogLine(message);
    messageClients(message.type, message.argument, sizeof message.argument);
    // The kernel's input driver already had the report; nothing further to pass on.
    return ZqDriverMessage::returnSuccess;
}

QString com_brafo_driver_OstrixDriver::sourceName() const
{
    return m_source ? m_source->describe() : QString();
}

std::uint64_t com_brafo_driver_OstrixDriver::addInterest(ZqDriverInterestHandler handler)
{
    // Registrations count up from 1, which keeps 0 free to mean refusal.
    if (m_terminated || !handler)
        return 0;
    const std::uint64_t registration = m_nextRegistration++;
    // The client is stored before the source opens, so a report emitted during the open already
    // reaches it.
    m_clients.emplace(registration, std::move(handler));
    openSource();
    return registration;
}

void com_brafo_driver_OstrixDriver::removeInterest(std::uint64_t registration)
{
    m_clients.erase(registration);
}

void com_brafo_driver_OstrixDriver::messageClients(std::uint32_t type, const void *argument, std::size_t size)
{
    // The registrations are copied first because a handler may add or remove clients, which could
    // invalidate an iterator into the map. A client added meanwhile waits for the next message.
    std::vector<std::uint64_t> registrations;
    registrations.reserve(m_clients.size());
    for (const auto &client : m_clients)
        registrations.push_back(client.first);
    for (std::uint64_t registration : registrations) {
        const auto it = m_clients.find(registration);
        if (it == m_clients.end())
            continue; // left while an earlier client was being messaged
        // The handler is called through a copy: if it removes its own registration, the stored
        // function is destroyed while the call is still running.
        const ZqDriverInterestHandler handler = it->second;
        handler(type, argument, size);
    }
}

void com_brafo_driver_OstrixDriver::terminate()
{
    if (m_terminated)
        return;
    // Set before the clients are messaged, so a second call made by a handler returns at once and
    // a handler that tries to register again gets 0.
    m_terminated = true;
    qCDebug(lcOstrixDriver).noquote() << "report forwarder on" << sourceName() << "closed";
    messageClients(ZqDriverMessage::serviceWasClosed, nullptr, 0);
    m_clients.clear();
    emit terminated();
}

void com_brafo_driver_OstrixDriver::openSource()
{
    if (m_sourceOpened || !m_source)
        return;
    // Marked before the attempt and kept on failure, so one instance opens its source and warns
    // about it at most once, however many clients register.
    m_sourceOpened = true;
    const int error = m_source->open();
    if (error != 0) {
        qCWarning(lcOstrixDriver).noquote()
            << QStringLiteral("Cannot read the mouse's button reports from %1 (%2). Check that the "
                              "Ostrix udev rule is installed, then unplug the mouse and plug it in again.")
                   .arg(m_source->describe(), QString::fromLocal8Bit(strerror(error)));
    }
}
