#include "AgentTrayModel.h"

AgentTrayModel::AgentTrayModel(Translate translate) : m_translate(std::move(translate)) {}

QString AgentTrayModel::text(const char *key) const
{
    const QString english = QString::fromUtf8(key);
    if (!m_translate)
        return english;
    const QString translated = m_translate(english);
    return translated.isEmpty() ? english : translated;
}

void AgentTrayModel::setPresent(bool present)
{
    // The slot and level stay known across a removal: the mouse keeps them in its memory, and
    // the agent's own start-up reset removes and re-adds it.
    m_present = present;
}

void AgentTrayModel::setActiveSlot(int slot)
{
    m_activeSlot = slot >= 0 && slot < slotCount ? slot : -1;
}

void AgentTrayModel::setDpi(int level, int xCode, int yCode)
{
    // Codes outside what the mouse can hold are a damaged report, not a setting.
    if (level < 0 || level > 4 || xCode < 0 || xCode > 255 || yCode < 0 || yCode > 255)
        return;
    m_level = level;
    m_xCode = xCode;
    m_yCode = yCode;
}

void AgentTrayModel::setSlotNames(const QStringList &names)
{
    for (int slot = 0; slot < slotCount; ++slot)
        m_names[size_t(slot)] = slot < names.size() ? names[slot] : QString();
}

QString AgentTrayModel::slotTitle(int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return {};
    const QString number = text("Profile %1").arg(slot + 1);
    QString name = m_names[size_t(slot)];
    // A name is the mouse's text: no line breaks or control characters reach the menu.
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    name = name.trimmed();
    return name.isEmpty() ? number : QStringLiteral("%1 – %2").arg(number, name);
}

QString AgentTrayModel::toolTip() const
{
    const QString title = text("Ostrix mouse");
    if (!m_present)
        return title + QLatin1Char('\n') + text("No Ostrix mouse is connected.");
    QStringList lines{title};
    if (m_activeSlot >= 0)
        lines << slotTitle(m_activeSlot);
    if (m_level >= 0)
        lines << text("DPI level %1: %2 × %3").arg(m_level + 1).arg(m_xCode * 50).arg(m_yCode * 50);
    return lines.join(QLatin1Char('\n'));
}
