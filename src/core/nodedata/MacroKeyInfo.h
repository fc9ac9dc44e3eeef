// One step of a macro: what it acts on, what kind of step it is and the pause after it.
// The firmware byte form of a step is the macro codec's business, not this class's.
#pragma once

#include <QJsonObject>

#include <optional>

class MacroKeyInfo {
public:
    // keyFlag values.
    static constexpr int kKeyDown = 0;
    static constexpr int kKeyUp = 1;
    static constexpr int kCommand = 2;     // keyCode is a "MacroInsertMenu" functionID
    static constexpr int kMouseDown = 3;   // keyCode 120 left, 121 right, 122 any other button
    static constexpr int kMouseUp = 4;

    int keyCode = 0;
    int keyFlag = 0;
    int delay = 0; // milliseconds after this step; 0 = none

    bool operator==(const MacroKeyInfo &) const = default;

    // Keyed archive: "keyCode", "keyFlag", "delay" (32-bit integers). A missing key reads as 0;
    // a key of the wrong type or out of range makes the archive invalid.
    QJsonObject encodeWithCoder() const;
    static std::optional<MacroKeyInfo> initWithCoder(const QJsonObject &coder);
};
