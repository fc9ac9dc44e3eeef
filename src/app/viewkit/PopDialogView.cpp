// The message dialog's pictures and buttons; its buttons end the window's modal run.
#include "PopDialogView.h"

#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "ZqButton.h"
#include "ZqNoTitleWindow.h"
#include "ZqTextField.h"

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
    setDisableImage(getImageByName(m_imageNameStr, QStringLiteral("Normal"), png));
}

void PopDialogView::initControls()
{
    const int height = frmHeight();
    m_okBtn = OstrixAction::AddButton(OstrixAction::flippedRect(okBtnRect(), height), {}, {}, this);
    m_okBtn->setTag(kOkTag);
    if (m_isChoose) {
        m_cancelBtn = OstrixAction::AddButton(OstrixAction::flippedRect(cancelBtnRect(), height), {}, {}, this);
        m_cancelBtn->setTag(kCancelTag);
    }
    if (sysTooltip) {
        m_okBtn->setToolTip(sysTooltip->getTooltip(QStringLiteral("YES")));
        if (m_cancelBtn)
            m_cancelBtn->setToolTip(sysTooltip->getTooltip(QStringLiteral("NO")));
    }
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
    if (sender->tag() == kOkTag)
        host->stopModal(1);
    else if (sender->tag() == kCancelTag)
        host->stopModal(0);
}
