// The virtual mouse's firmware: answers the feature reports of the command channel from its
// memory image and turns button presses into the input reports (ID 3) the real mouse sends.
// Pure: no sockets, no clock, no files. Pointer, key and macro output are not modelled.
#pragma once

#include "VirtualMouseMemoryImage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// One control request as it reaches the device (HID class GET/SET_REPORT).
struct VirtualMouseTransfer {
    std::uint8_t bmRequestType = 0;
    std::uint8_t bRequest = 0;
    std::uint16_t wValue = 0;
    std::uint16_t wIndex = 0;
    std::uint16_t wLength = 0;
    QByteArray data; // SET: the bytes sent

    bool isSet() const { return (bmRequestType & 0x80) == 0; }
};

struct VirtualMouseAnswer {
    int status = 0;  // 0 accepted, else an errno value (EPIPE: the device stalled the request)
    QByteArray data; // GET: the answer, at most wLength bytes
    QString note;    // what the firmware made of it, for the log; empty when unremarkable
};

struct VirtualMousePress {
    QList<QByteArray> reports; // 9-byte input reports, in the order the mouse sends them
    QString note;              // what the press did, in words
};

class VirtualMouseFirmware {
public:
    VirtualMouseFirmware(); // the factory image
    explicit VirtualMouseFirmware(VirtualMouseMemoryImage image);

    VirtualMouseAnswer transfer(const VirtualMouseTransfer &transfer);

    // A press and release of button index 0-15 in the running slot.
    VirtualMousePress press(int buttonIndex);
    // The same for a button slot 0-18, which also reaches the mouse's fixed profile buttons.
    VirtualMousePress pressButtonSlot(int buttonSlot);

    // A USB bus reset: the firmware restarts, forgetting selections, the last memory-read answer
    // and the lock; the memory image stays.
    void busReset();

    const VirtualMouseMemoryImage &image() const { return m_image; }
    int activeSlot() const { return m_image.activeSlot; }
    bool locked() const { return m_locked; }
    int updateEndCount() const { return m_updateEnds; }
    int lightingEndCount() const { return m_lightingEnds; }
    std::optional<int> selectedProfileSlot() const { return m_profileReadSlot; }
    std::optional<int> selectedMacroReadBlock() const { return m_macroReadBlock; }
    std::optional<int> selectedMacroWriteBlock() const { return m_macroWriteBlock; }

private:
    VirtualMouseAnswer setCommand(const QByteArray &command);
    VirtualMouseAnswer setupCommand(const QByteArray &command);
    VirtualMouseAnswer setBlock(std::uint8_t reportId, const QByteArray &block);
    VirtualMouseAnswer answerGet(std::uint16_t wIndex, std::uint8_t reportId, std::uint16_t wLength);
    QByteArray &runningProfile(QString *note);
    void writeRunningProfileByte(int at, std::uint8_t value, QString *note);
    void activate(int slot);
    VirtualMousePress changeLevel(std::uint8_t code);
    QByteArray inputReport(std::uint8_t event, std::uint8_t a = 0, std::uint8_t b = 0,
                           std::uint8_t c = 0) const;

    VirtualMouseMemoryImage m_image;
    QByteArray m_memoryAnswer;
    std::optional<int> m_profileReadSlot;
    std::optional<int> m_macroReadBlock;
    std::optional<int> m_macroWriteBlock;
    bool m_locked = false;
    int m_updateEnds = 0;
    int m_lightingEnds = 0;
};
