// Where a driver instance's input reports come from: an opened hidraw node, a virtual mouse's
// report stream, or a test's script. Reports arrive on the event loop; the end of the stream is
// the device going away. Knows nothing of messages or clients.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

class ZqDriverReportSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ZqDriverReportSource() override;

    // Starts reading; 0 or an errno value. A source that cannot open stays silent (the device
    // may still be there: a missing permission is not a removal).
    virtual int open() = 0;
    // What the source reads, for log lines ("/dev/hidraw3").
    virtual QString describe() const = 0;

signals:
    void reportRead(const QByteArray &report);
    // The device went away (or the stream broke); no report follows.
    void ended();

protected:
    // The source's open file descriptor, or -1. Adopting one makes `onReadable` run whenever it
    // has bytes; closing stops that and closes it (also at destruction).
    int descriptor() const { return m_fd; }
    void adoptDescriptor(int fd);
    void watchDescriptor(std::function<void()> onReadable);
    void closeDescriptor();

private:
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
