// The delegate's onMouseEvent gets the kit buttons' type codes (4-9); the table passes itself
// as no ZqButton, so the sender is null.
#include "RigthMouseTBView.h"

#include "MacroViewLayout.h"
#include "ZqButtonDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

// Fixed column widths, equal row heights and an always-present scroller keep the geometry the same
// whatever the table holds. The fourth column gets no width of its own because the stretched last
// section takes what is left.
RigthMouseTBView::RigthMouseTBView(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(4);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(OstrixLayout::kMacroRowHeight);
    // The minimum is set along with the default size, because a header's own minimum follows font
    // and style and could keep rows taller than kMacroRowHeight.
    verticalHeader()->setMinimumSectionSize(OstrixLayout::kMacroRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, OstrixLayout::kMacroIconColumnWidth);
    setColumnWidth(1, OstrixLayout::kMacroTextColumnWidth);
    setColumnWidth(2, OstrixLayout::kMacroIconColumnWidth);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setIconSize(QSize(OstrixLayout::kMacroIconColumnWidth, OstrixLayout::kMacroRowHeight));
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(QStringLiteral("Macro steps"));
    setStyleSheet(QStringLiteral(
        "QTableWidget { background: black; color: white; border: 1px solid #30303a; outline: 0;"
        "  selection-background-color: #7d0608; selection-color: white; font-size: 12px; }"
        "QTableWidget::item { padding: 0px 2px; border: 0; }"
        "QTableWidget::item:selected { background: #7d0608; }"
        "QScrollBar:vertical { background: #141417; width: 11px; margin: 0; border-left: 1px solid #30303a; }"
        "QScrollBar::handle:vertical { background: #4a4a54; min-height: 24px; border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:vertical:hover { background: #d81e26; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

RigthMouseTBView::~RigthMouseTBView() = default;

// Turns the Qt button into a type code and passes the event on. Left and right have codes of their
// own, while other buttons share one pair: a middle press is reported as kOtherDown, its release
// as kOtherUp.
void RigthMouseTBView::tell(QMouseEvent *event, bool pressed)
{
    if (!m_delegate)
        return;
    int type = pressed ? ZqButtonDelegate::kOtherDown : ZqButtonDelegate::kOtherUp;
    if (event->button() == Qt::LeftButton)
        type = pressed ? ZqButtonDelegate::kLeftDown : ZqButtonDelegate::kLeftUp;
    else if (event->button() == Qt::RightButton)
        type = pressed ? ZqButtonDelegate::kRightDown : ZqButtonDelegate::kRightUp;
    m_delegate->onMouseEvent(nullptr, event, type);
}

void RigthMouseTBView::mousePressEvent(QMouseEvent *event)
{
    // The delegate is told before m_capture is read, so a delegate that switches capture mode in
    // its callback already decides how the table treats this same press.
    tell(event, true);
    // The event stays accepted, so a captured press neither moves the selection nor travels on to
    // the parent widget.
    if (m_capture)
        return;
    // Leaving before the base class runs keeps the selected row as it was on a right press.
    if (event->button() == Qt::RightButton) {
        event->ignore(); // on to the editor view
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void RigthMouseTBView::mouseReleaseEvent(QMouseEvent *event)
{
    tell(event, false);
    if (!m_capture)
        QTableWidget::mouseReleaseEvent(event);
}

// In capture mode the base class is skipped, so a double click does not activate a row.
void RigthMouseTBView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_capture)
        QTableWidget::mouseDoubleClickEvent(event);
}

void RigthMouseTBView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_capture)
        QTableWidget::mouseMoveEvent(event);
}

// While capturing, arrow keys do not move the current row, and the key event stays accepted, so it
// is not offered to the parent.
void RigthMouseTBView::keyPressEvent(QKeyEvent *event)
{
    if (!m_capture)
        QTableWidget::keyPressEvent(event);
}

void RigthMouseTBView::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_capture)
        QTableWidget::keyReleaseEvent(event);
}
