// One running virtual mouse: the model behind a device socket (present while plugged in) and a
// control socket (present while running), the transfer log, and the commands of the control
// socket. Everything happens on the Qt event loop; nothing polls.
#pragma once

#include "VirtualMouseDevice.h"
#include "VirtualMouseFrameReader.h"
#include "VirtualMouseWire.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;

class VirtualMouseInstance : public QObject {
    Q_OBJECT
public:
    struct Settings {
        QString folder;     // runtime folder
        QString id;         // socket names <id>.ctl and <id>.usb
        QString logFile;    // null: no transfer log
        bool strict = false;
    };

    VirtualMouseInstance(Settings settings, VirtualMouseFirmware firmware, QObject *parent = nullptr);
    ~VirtualMouseInstance() override;

    // Opens the log, the control socket and plugs in. False with a sentence in `error`.
    bool start(QString *error);
    // Unplugs and removes both sockets.
    void stop();

    bool pluggedIn() const { return m_deviceServer != nullptr; }
    std::uint32_t serviceNumber() const { return m_serviceNumber; }

    // What the control socket's commands do; `words` as decoded from a request.
    VirtualMouseWire::CommandReply runCommand(const QStringList &words);

signals:
    void quitRequested();

private:
    struct Connection {
        VirtualMouseFrameReader reader;
        bool subscribed = false;
    };

    bool plug(QString *error);
    void unplug();
    void onDeviceConnection();
    void onDeviceBytes(QLocalSocket *socket);
    void answerPending(QLocalSocket *socket);
    void closeDeviceConnections();
    void reenumerate();
    void answerDevice(QLocalSocket *socket, const QByteArray &payload);
    void onControlConnection();
    void onControlBytes(QLocalSocket *socket);
    void send(QLocalSocket *socket, const QByteArray &payload);
    void writeLog(const VirtualMouseTransferRecord &record);
    void pressButton(int buttonIndex, VirtualMouseWire::CommandReply *reply);

    Settings m_settings;
    VirtualMouseDevice m_device;
    QFile m_log;
    QLocalServer *m_controlServer = nullptr;
    QLocalServer *m_deviceServer = nullptr;
    std::uint32_t m_serviceNumber = 0;
    bool m_reenumeratePending = false;
    std::uint32_t m_nodeGeneration = 1; // new at every driver rebinding (re-enumeration)
    bool m_rebinding = false;           // between the old nodes' end and the new ones
    std::map<QLocalSocket *, Connection> m_deviceConnections;
    std::map<QLocalSocket *, VirtualMouseFrameReader> m_controlConnections;
};
