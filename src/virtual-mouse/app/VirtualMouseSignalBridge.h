// Turns SIGTERM and SIGINT into a Qt signal through a self-pipe, so the program ends from its
// event loop and cleans its sockets up. One per process.
#pragma once

#include <QObject>

class QSocketNotifier;

class VirtualMouseSignalBridge : public QObject {
    Q_OBJECT
public:
    explicit VirtualMouseSignalBridge(QObject *parent = nullptr);
    ~VirtualMouseSignalBridge() override;
    bool ok() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};
