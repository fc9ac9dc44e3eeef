// One macro of the library: name, number, loop count, hidden flag and its steps, with the size
// the steps take in the mouse's macro memory. Writing the macro block itself is the codec's job.
#pragma once

#include "MacroKeyInfo.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class MenuInfo;

class MacroInfo {
public:
    // Archives with more steps are refused: the mouse's step area holds 2000 bytes, one or more
    // per step, so a longer macro could never be written anyway.
    static constexpr qsizetype kMaxArchivedSteps = 2000;

    int loopTime = 0;
    QString nameStr;
    int macroId = 0;                  // what MacroID of a button record refers to; not archived
    QList<MacroKeyInfo> keyInfoArr;   // steps in playing order
    bool isNoDisplay = false;         // hidden: in no list and not written to the catalog file

    // Bytes of the steps in the mouse: a command step counts getComMacroCount, any other step
    // 1, plus 3 for its delay record when it has a delay, a command's delay included. A command
    // without keys counts 0, its delay too: it is not written.
    int getMacroCount() const;
    // Bytes of one command step: twice the number of keys of its "MacroInsertMenu" entry
    // (KeyBit1..KeyBit4 up to the first 255); 0 when the catalog has no such entry.
    int getComMacroCount(const MacroKeyInfo &step) const;
    // The same count for a given entry (nullptr counts 0).
    static int commandByteCount(const MenuInfo *entry);

    // Keyed archive: "loopTime" (integer), "keyInfoArr" (list of steps), "nameStr" (string),
    // "isNoDisplay" (boolean). A missing key takes its default; a key of the wrong type, a bad
    // step or more than kMaxArchivedSteps steps make it invalid. A decoded macro has number 0.
    QJsonObject encodeWithCoder() const;
    static std::optional<MacroInfo> initWithCoder(const QJsonObject &coder);
};
