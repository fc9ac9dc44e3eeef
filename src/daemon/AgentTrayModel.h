// What the agent's tray icon says: whether the mouse is there, its running slot with the names of
// the profiles written into the slots, and its DPI level, kept from the same reports the
// on-screen display shows. Texts come from Tooltip.xml through a lookup the caller gives.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class AgentTrayModel {
public:
    static constexpr int slotCount = 10;
    using Translate = std::function<QString(const QString &key)>;

    // Without a lookup the English keys are the texts.
    explicit AgentTrayModel(Translate translate = {});

    void setPresent(bool present);
    // A slot outside 0-9 (a failed read) leaves the slot unknown.
    void setActiveSlot(int slot);
    // Level counted from 0 as the mouse reports it; X and Y as codes of 50 DPI.
    void setDpi(int level, int xCode, int yCode);
    // One name per slot; a null or empty name shows only the number.
    void setSlotNames(const QStringList &names);

    bool present() const { return m_present; }
    int activeSlot() const { return m_activeSlot; }
    QString slotTitle(int slot) const;
    QString toolTip() const;
    QString text(const char *key) const;

private:
    Translate m_translate;
    bool m_present = false;
    int m_activeSlot = -1;
    int m_level = -1;
    int m_xCode = 0;
    int m_yCode = 0;
    std::array<QString, slotCount> m_names{};
};
