// One-of-n selector over kit buttons, each optionally paired with a page that is visible only
// while its item is selected. Clicking an item selects it through selectindex. It owns neither
// the buttons nor the pages.
#pragma once

#include "ZqSetpPanelDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ZqButton;

class ZqSetpPanelObj : public QObject {
    Q_OBJECT
public:
    explicit ZqSetpPanelObj(QObject *parent = nullptr);
    ~ZqSetpPanelObj() override;

    // Appends an item (position = count afterwards); page may be null. The page is hidden
    // until its item is selected.
    void addSetp(ZqButton *button, QWidget *page = nullptr);
    int count() const { return static_cast<int>(m_items.size()); }
    ZqButton *buttonAt(int index) const; // position from 1; nullptr outside the range
    QWidget *pageAt(int index) const;

    void setDelegate(ZqSetpPanelDelegate *delegate) { m_delegate = delegate; }
    ZqSetpPanelDelegate *delegate() const { return m_delegate; }

    // Asks the delegate, then (when allowed) selects the item and tells the delegate, all
    // before returning; also when index is already selected. Returns false when refused or
    // index is outside 1..count.
    bool selectindex(int index);
    // The selected position, 0 for none.
    int currentSetp() const { return m_current; }
    // Selects nothing, without asking or telling the delegate.
    void resetSetp();

signals:
    void selectionChanged(int index, int oldIndex);

private:
    struct Item {
        QPointer<ZqButton> button;
        QPointer<QWidget> page;
    };
    void showSelection();

    QList<Item> m_items;
    int m_current = 0;
    ZqSetpPanelDelegate *m_delegate = nullptr;
};
