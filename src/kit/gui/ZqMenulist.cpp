// The pop-up list as a popup frame around a list widget: entries are the node's children's
// titles, styled from the attributes each time the list is shown.
#include "ZqMenulist.h"

#include "ZqMenuData.h"
#include "ZqTreeNode.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Builds a pop-up from a node's children and passes the chosen child to a delegate. showMenulist()
// rebuilds the rows, styles them, then sizes and places the window, in that order because the size
// depends on the rows and their style. Each row carries its child as a raw pointer under
// kNodeRole, and choose() checks that pointer against the node's current children before handing
// it on. The node is not watched, so it must outlive its use here or be replaced through
// setMenuNode().
constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kRowHeight = 22;
constexpr int kMaxVisibleRows = 16;

QString rgba(const QColor &color)
{
    // Qt style sheets take alpha as 0 to 255 here, so opaque red becomes rgba(255,0,0,255).
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}
} // namespace

ZqMenulist::ZqMenulist(ZqTreeNode *node, QWidget *parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_node(node)
{
    // The #ZqMenulist rule in applyAttributes() matches this object name; without it the frame
    // would lose its background and border.
    setObjectName(QStringLiteral("ZqMenulist"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // the style sheet's border is the frame
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, &ZqMenulist::choose);
    connect(m_list, &QListWidget::itemActivated, this, &ZqMenulist::choose);
    // Needs the mouse tracking set above. Making the hovered row current gives pointer and arrow
    // keys one shared highlight.
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem *item) { m_list->setCurrentItem(item); });
    reloadEntries();
}

ZqMenulist::~ZqMenulist() = default;

ZqMenulist *ZqMenulist::menulistWithNode(ZqTreeNode *node)
{
    return new ZqMenulist(node);
}

void ZqMenulist::setMenuNode(ZqTreeNode *node)
{
    m_node = node;
    reloadEntries();
}

void ZqMenulist::setDelegate(ZqMenulistDelegate *delegate)
{
    // Drops the watch on the previous delegate. A delegate that is not a QObject cannot be watched
    // and must be reset by its owner before it goes.
    disconnect(m_delegateWatch);
    m_delegate = delegate;
    // A view that is its list's delegate may go first; the list must not call it afterwards.
    if (auto *object = dynamic_cast<QObject *>(delegate)) {
        m_delegateWatch = connect(object, &QObject::destroyed, this, [this, delegate] {
            if (m_delegate == delegate)
                m_delegate = nullptr;
        });
    }
}

void ZqMenulist::reloadEntries()
{
    m_list->clear();
    if (!m_node)
        return;
    for (ZqTreeNode *child : m_node->children()) {
        // A child without data still gets a row, with an empty title, so rows and children stay in
        // step.
        const auto entry = child->nodeData();
        auto *item = new QListWidgetItem(entry ? entry->titleStr : QString(), m_list);
        item->setData(kNodeRole, QVariant::fromValue(static_cast<void *>(child)));
        item->setTextAlignment(m_attributes.captionAlignment | Qt::AlignVCenter);
        item->setSizeHint(QSize(0, kRowHeight));
    }
}

void ZqMenulist::applyAttributes()
{
    const ZqMenulistAttributes &a = m_attributes;
    // The transparent item border reserves the pixel that the hover and selected borders use, so
    // the text does not shift when a row lights up.
    const QString sheet = QStringLiteral(
                        "#ZqMenulist { background: %1; border: 1px solid %2; }"
                        "QListWidget { background: %1; color: %3; outline: none; border: none; }"
                        "QScrollBar:vertical { background: %1; width: 8px; margin: 0; }"
                        "QScrollBar::handle:vertical { background: rgb(110,110,110); min-height: 20px; border-radius: 3px; }"
                        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                        "QListWidget::item { padding: 0 6px; border: 1px solid transparent; }"
                        "QListWidget::item:hover { border: 1px solid %6; }"
                        "QListWidget::item:selected { background: %4; color: %5; border: 1px solid %6; }")
                        .arg(rgba(a.backgroundColor), rgba(a.listBorderColor), rgba(a.textColor),
                             rgba(a.selectedBackgroundColor), rgba(a.selectedTextColor), rgba(a.borderColor));
    setStyleSheet(sheet);
    m_list->setFont(a.font);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setTextAlignment(a.captionAlignment | Qt::AlignVCenter);
}

void ZqMenulist::showMenulist(const QPoint &globalTopLeft)
{
    reloadEntries();
    applyAttributes();
    // The style must be applied before the row height is asked for below.
    ensurePolished();
    m_list->ensurePolished();
    // An empty list still shows one row's height, and longer ones scroll after 16 rows: 40 entries
    // of height 22 give 16 * 22 + 2 = 354, the 2 being the top and bottom border.
    const int rows = std::clamp(m_list->count(), 1, kMaxVisibleRows);
    const int rowHeight = m_list->count() > 0 ? std::max(m_list->sizeHintForRow(0), 1) : kRowHeight;
    resize(std::max(m_attributes.menuWidth, 20), rows * rowHeight + 2);
    QPoint at = globalTopLeft;
    if (QScreen *screen = QGuiApplication::screenAt(globalTopLeft)) {
        const QRect area = screen->availableGeometry();
        // When the list would run off the bottom it opens upwards, ending at the point: with the
        // area's bottom at 1039, y 900 and height 354 give y 546.
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), at.y() - height()));
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the list is wider than the screen.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    m_list->setCurrentRow(-1);
    show();
    m_list->setFocus();
}

void ZqMenulist::keyPressEvent(QKeyEvent *event)
{
    // The inner list holds the focus, so Escape arrives here after the list has left it unhandled.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ZqMenulist::choose(QListWidgetItem *item)
{
    if (!item)
        return;
    auto *node = static_cast<ZqTreeNode *>(item->data(kNodeRole).value<void *>());
    // Hidden before the delegate is told, and also when the choice turns out to be stale.
    hide();
    // The node must still be one of the list's children: the tree may have been rebuilt.
    if (!m_node || !node || !m_node->children().contains(node))
        return;
    if (m_delegate)
        m_delegate->onMenulistSelected(this, node);
}
