/*
 * Edits one number in a modal window and hands it back as an optional. runCountWindow builds the
 * window around the view and blocks in runModal; the view's buttons and keys finish that run
 * through end, whose code tells confirmation from cancelling. The number stays in the view until
 * runCountWindow reads it, which has to happen before the local window goes out of scope.
 */
#include "TkeyRepeatView.h"

#include "AssignViewControls.h"
#include "KeyAssignLayout.h"
#include "ZqButton.h"
#include "ZqNoTitleWindow.h"
#include "ZqNumberTextField.h"

#include <QKeyEvent>

#include <optional>

using namespace OstrixLayout;

TkeyRepeatView::TkeyRepeatView(int repeatCount) : m_repeatCount(repeatCount) {}

void TkeyRepeatView::initData()
{
    setImageByName(QString::fromLatin1(repeatCountLayout().picture) + QStringLiteral("_Normal.png"));
}

void TkeyRepeatView::initControls()
{
    const AssignViewLayout &layout = repeatCountLayout();
    m_countTxt = AssignViewControls::addNumberField(this, *layout.control(u"countTxt"));
    m_countTxt->setAlignment(Qt::AlignCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(15);
    m_countTxt->setFont(arial);
    m_countTxt->setTextColor(Qt::white);
    m_cancelBtn = AssignViewControls::addButton(this, layout, "cancelBtn");
    m_okBtn = AssignViewControls::addButton(this, layout, "okBtn");
    // The two calls form a chain, field to Cancel to OK: the second has to start from the widget
    // that ended the first.
    setTabOrder(m_countTxt, m_cancelBtn);
    setTabOrder(m_cancelBtn, m_okBtn);
    // Has to come after the field is created, because it writes to m_countTxt.
    fillSettingData();
}

void TkeyRepeatView::fillSettingData()
{
    m_countTxt->setIntValue(m_repeatCount);
    // With the old number selected, the first digit typed replaces it: typing 12 over 5 gives 12,
    // not 512.
    m_countTxt->selectAll();
    m_countTxt->setFocus();
}

void TkeyRepeatView::buttonAction(ZqButton *sender)
{
    // Only this branch changes m_repeatCount after construction, and it does so before the run
    // ends, so the caller finds the new number. Cancel leaves the number passed in.
    if (sender == m_okBtn) {
        m_countTxt->resetFormat();
        m_repeatCount = m_countTxt->intValue();
        end(1);
    } else if (sender == m_cancelBtn) {
        end(0);
    }
}

void TkeyRepeatView::keyPressEvent(QKeyEvent *event)
{
    // Covers the main Enter key and the one on the keypad. Going through buttonAction stores the
    // number first; calling end(1) directly would return the old one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        buttonAction(m_okBtn);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        end(0);
        return;
    }
    BrafoImageView::keyPressEvent(event);
}

void TkeyRepeatView::end(int code)
{
    // The cast gives null when the view sits in another kind of top-level window, and then the
    // call does nothing.
    if (auto *window = qobject_cast<ZqNoTitleWindow *>(this->window()))
        window->stopModal(code);
}

std::optional<int> TkeyRepeatView::runCountWindow(int repeatCount, QWidget *over)
{
    const AssignViewLayout &layout = repeatCountLayout();
    ZqNoTitleWindow window(layout.size);
    window.setObjectName(QStringLiteral("RepeatCountWindow"));
    window.setWindowTitle(QStringLiteral("Repeat count"));
    window.setIsCanDrag(true);
    window.setDragHeight(layout.dragHeight);
    auto *view = BrafoImageView::create<TkeyRepeatView>(QRect(QPoint(0, 0), layout.size), repeatCount);
    window.setContentView(view);
    // Centres on the other widget's top-level window: for a centre of (500, 400) and a size of 300
    // x 200 the corner goes to (350, 300).
    if (over)
        window.move(over->window()->geometry().center() - QPoint(layout.size.width() / 2, layout.size.height() / 2));
    else
        window.center();
    view->countTxt()->setFocus();
    const int code = window.runModal();
    // Any code other than 1 counts as no answer.
    if (code == 1)
        return view->repeatCount();
    return std::nullopt;
}
