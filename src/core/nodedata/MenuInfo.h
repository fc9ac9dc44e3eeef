// One entry of the function catalog: the numbers a button record stores for a function, the
// separator and localization key of its list item and, for a macro entry, the macro itself.
// Reading entries from the catalog file is the catalog's job.
#pragma once

#include "MacroInfo.h"
#include "ZqMenuData.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class MenuInfo : public ZqMenuData {
public:
    static constexpr int kEmptyKeyBit = 255;

    // An empty entry: all numbers 0, saveTag true, an empty macro of its own.
    MenuInfo();

    // The list entry of a library macro: its name as title, kind 1, and that very macro.
    static std::shared_ptr<MenuInfo> initWithMacroData(std::shared_ptr<MacroInfo> macro);

    int functionID = 0;
    int functionTableID = 0;
    bool needSepretor = false;
    int typeTag = 0;
    int KeyBit1 = 0;
    int KeyBit2 = 0;
    int KeyBit3 = 0;
    int KeyBit4 = 0;
    bool saveTag = true;
    QString toolTipTag;
    std::shared_ptr<MacroInfo> macroInfo; // never null

    // Keyed archive: "functionID", "functionTableID", "typeTag", "KeyBit1".."KeyBit4"
    // (integers), "needSepretor", "saveTag" (booleans), "macroInfo" (object). Title, kind and
    // toolTipTag are not archived. Missing keys take the defaults of an empty entry; a key of
    // the wrong type or an invalid macro make the archive invalid. Copies share the macro; a
    // copy made through the archive (ZqAction::CopyObject) has its own.
    QJsonObject encodeWithCoder() const;
    static std::optional<MenuInfo> initWithCoder(const QJsonObject &coder);
};
