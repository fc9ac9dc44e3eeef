// One-of-n selection: the delegate decides synchronously, the buttons show the selection and
// only the selected item's page is visible.
#include "ZqSetpPanelObj.h"

#include "ZqButton.h"

// Positions are the index in m_items plus one, and m_current holds the selected one. Clicks and
// program calls meet in selectindex, where the delegate may refuse. showSelection then copies
// m_current to the buttons and pages.
ZqSetpPanelObj::ZqSetpPanelObj(QObject *parent) : QObject(parent) {}

ZqSetpPanelObj::~ZqSetpPanelObj() = default;

void ZqSetpPanelObj::addSetp(ZqButton *button, QWidget *page)
{
    m_items.append(Item{button, page});
    const int position = count();
    // The captured position stays right because items are only appended, never removed or
    // reordered.
    if (button)
        connect(button, &ZqButton::leftClicked, this, [this, position] { selectindex(position); });
    if (page)
        page->setVisible(position == m_current);
    if (button)
        button->setIsSelected(position == m_current);
}

ZqButton *ZqSetpPanelObj::buttonAt(int index) const
{
    if (index < 1 || index > count())
        return nullptr;
    return m_items[index - 1].button;
}

QWidget *ZqSetpPanelObj::pageAt(int index) const
{
    if (index < 1 || index > count())
        return nullptr;
    return m_items[index - 1].page;
}

bool ZqSetpPanelObj::selectindex(int index)
{
    if (index < 1 || index > count())
        return false;
    const int old = m_current;
    if (m_delegate && !m_delegate->shouldSelectIndex(index, old, this)) {
        showSelection(); // a click on a refused item must not leave it looking chosen
        return false;
    }
    // Set before the delegate and signal run, so currentSetp already gives the new position there:
    // going from 1 to 2 reports (2, 1).
    m_current = index;
    showSelection();
    if (m_delegate)
        m_delegate->onSelectIndex(index, old, this);
    emit selectionChanged(index, old);
    return true;
}

void ZqSetpPanelObj::resetSetp()
{
    m_current = 0;
    showSelection();
}

void ZqSetpPanelObj::showSelection()
{
    for (int i = 0; i < count(); ++i) {
        const bool selected = i + 1 == m_current;
        const auto &item = m_items[i];
        // The pointer turns null when its button is deleted elsewhere; the item keeps its place,
        // so later positions do not shift.
        if (auto *button = item.button.data())
            button->setIsSelected(selected);
        if (auto *page = item.page.data())
            page->setVisible(selected);
    }
}
