// The message dialog's pictures and buttons; its buttons end the window's modal run.
#include "PopDialogView.h"

#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "ZqButton.h"
#include "ZqNoTitleWindow.h"
#include "ZqTextField.h"

#include <QKeyEvent>

// Shows a message picture with one or two buttons and turns the answer into the result of the host
// window's modal run. The creation sequence must run initData before initControls, because the
// buttons are cut from the pictures set there. Clicks reach buttonAction and keys reach
// keyPressEvent; both finish in stopModal, with 1 for OK and 0 for Cancel.
PopDialogView::PopDialogView(const QString &ImageNameStr, const QString &ShowStr, bool IsChoose)
    : m_imageNameStr(ImageNameStr), m_showStr(ShowStr), m_isChoose(IsChoose)
{
}

PopDialogView::~PopDialogView() = default;

void PopDialogView::initData()
{
    const QString png = QStringLiteral("png");
    setBgImage(getImageByName(m_imageNameStr, QStringLiteral("Normal"), png));
    setOverImage(getImageByName(m_imageNameStr, QStringLiteral("Over"), png));
    setDownImage(getImageByName(m_imageNameStr, QStringLiteral("Down"), png));
    // The Normal picture serves again here, so a disabled button looks like an enabled one.
    setDisableImage(getImageByName(m_imageNameStr, QStringLiteral("Normal"), png));
}

void PopDialogView::initControls()
{
    const int height = frmHeight();
    // The rectangle counts y from the bottom: in a view 100 high, y 10 with height 20 becomes a
    // top edge of 70. The empty actions make AddButton send clicks to this view.
    m_okBtn = OstrixAction::AddButton(OstrixAction::flippedRect(okBtnRect(), height), {}, {}, this);
    m_okBtn->setTag(kOkTag);
    if (m_isChoose) {
        m_cancelBtn = OstrixAction::AddButton(OstrixAction::flippedRect(cancelBtnRect(), height), {}, {}, this);
        m_cancelBtn->setTag(kCancelTag);
    }
    // Screen readers say the button's word even without Tooltip.xml.
    m_okBtn->setAccessibleName(QStringLiteral("OK"));
    if (m_cancelBtn)
        m_cancelBtn->setAccessibleName(QStringLiteral("Cancel"));
    if (sysTooltip) {
        const QString ok = sysTooltip->getTooltip(QStringLiteral("YES"));
        m_okBtn->setToolTip(ok);
        // An empty lookup keeps the English name set above.
        if (!ok.isEmpty())
            m_okBtn->setAccessibleName(ok);
        if (m_cancelBtn) {
            const QString cancel = sysTooltip->getTooltip(QStringLiteral("NO"));
            m_cancelBtn->setToolTip(cancel);
            if (!cancel.isEmpty())
                m_cancelBtn->setAccessibleName(cancel);
        }
    }
    // Enter answers OK unless the focus is on another button; the first Tab reaches Cancel.
    if (m_cancelBtn)
        setTabOrder(m_cancelBtn, m_okBtn);
}

void PopDialogView::showEvent(QShowEvent *event)
{
    BrafoImageView::showEvent(event);
    // Null when the view is shown before initControls has run.
    if (m_okBtn)
        m_okBtn->setFocus(Qt::OtherFocusReason);
}

void PopDialogView::keyPressEvent(QKeyEvent *event)
{
    auto *host = qobject_cast<ZqNoTitleWindow *>(window());
    // Without such a window there is no modal run to end, so the base class gets the key.
    if (!host) {
        BrafoImageView::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Cancel, or for an OK-only dialog simply closing it.
        host->stopModal(0);
        return;
    }
    // Return and the keypad's Enter are separate key codes. Either arrives here only when the
    // focused child has not accepted it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        host->stopModal(1);
        return;
    }
    BrafoImageView::keyPressEvent(event);
}

void PopDialogView::refreshData()
{
    fillSettingData();
}

void PopDialogView::fillSettingData()
{
    if (m_inPutTxt)
        m_inPutTxt->setText(m_showStr);
}

void PopDialogView::buttonAction(ZqButton *sender)
{
    if (!sender)
        return;
    auto *host = qobject_cast<ZqNoTitleWindow *>(window());
    if (!host)
        return;
    // The tag alone decides the answer; a sender with another tag leaves the dialog open.
    if (sender->tag() == kOkTag)
        host->stopModal(1);
    else if (sender->tag() == kCancelTag)
        host->stopModal(0);
}
