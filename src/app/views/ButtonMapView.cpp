// The shared body of the two button map views.
#include "ButtonMapView.h"

#include "OstrixActionViews.h"
#include "ZqButton.h"
#include "ZqImageView.h"

#include <QFont>

ButtonMapView::ButtonMapView(const OstrixLayout::ButtonMapLayout &layout, ButtonMap::View view)
    : m_layout(layout), m_view(view)
{
}

void ButtonMapView::initData()
{
    setImageByName(QString::fromLatin1(m_layout.picture) + QStringLiteral("_Normal.png"));
    setBgColor(Qt::black);
}

void ButtonMapView::initControls()
{
    for (const OstrixLayout::HotSpot &spot : m_layout.hotSpots) {
        ZqButton *button = OstrixAction::AddButton(spot.frame.topLeft(), {}, {}, this);
        button->setTag(spot.tag);
        button->setObjectName(QString::fromLatin1(spot.name));
        // Its caption is the control; the hot spot only answers the pointer.
        button->setIsDecoration(true);
        button->setZqBtnDelege(this);
    }
    // The artwork's points are screen pixels.
    QFont font = this->font();
    font.setPixelSize(12);
    for (const OstrixLayout::ButtonCaption &caption : m_layout.captions) {
        ZqButton *button = OstrixAction::AddButton(caption.frame.topLeft(), {}, {}, this);
        button->setTag(caption.tag);
        button->setObjectName(QString::fromLatin1(caption.name));
        button->setLeftPad(12);
        button->setRightPad(12);
        button->setTitleColor(Qt::white);
        button->setTitleAlignment(Qt::AlignCenter);
        button->setFont(font);
        button->setZqBtnDelege(this);
        // The keyboard focus shows the caption's line as the pointer does.
        connect(button, &ZqButton::focusChanged, this, [this](ZqButton *sender, bool focused) { setLightSelImage(sender, focused); });
    }
    // The line view comes last, above the opaque hot spots, so each line keeps its ends; it
    // lets the pointer through to the buttons under it.
    m_lineImgView = new ZqImageView(this);
    m_lineImgView->setGeometry(m_layout.lineImageFrame.topLeft());
    m_lineImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lineImgView->raise();
}

ZqButton *ButtonMapView::getBtnByTag(int tag) const
{
    for (QObject *child : children()) {
        auto *button = qobject_cast<ZqButton *>(child);
        if (button && button->tag() == tag)
            return button;
    }
    return nullptr;
}

ZqButton *ButtonMapView::captionNamed(const char *name) const
{
    for (const OstrixLayout::ButtonCaption &caption : m_layout.captions) {
        if (qstrcmp(caption.name, name) == 0)
            return getBtnByTag(caption.tag);
    }
    return nullptr;
}

void ButtonMapView::buttonAction(ZqButton *sender)
{
    if (BrafoImageView *delegate = m_delegate.data(); delegate != nullptr)
        delegate->buttonAction(sender);
}

void ButtonMapView::onMouseEvent(ZqButton *sender, QEvent *, int type)
{
    if (type == kMouseEntered)
        setLightSelImage(sender, true);
    else if (type == kMouseExited)
        setLightSelImage(sender, false);
}

void ButtonMapView::setLightSelImage(ZqButton *sender, bool ShowTag)
{
    if (!sender)
        return;
    const ButtonMap::Highlight highlight = ButtonMap::setLightSelImage(m_view, sender->tag(), ShowTag);
    for (const int tag : highlight.captionTagsToLight) {
        if (ZqButton *caption = getBtnByTag(tag))
            ShowTag ? caption->setOverImagePro() : caption->setExitImagePro();
    }
    m_currSelectedBtn = highlight.currSelectedBtn;
    setLineImage();
}

void ButtonMapView::setLineImage()
{
    const QString name = OstrixLayout::lineImageName(m_layout, m_currSelectedBtn);
    const QString file = name.isNull() ? QString() : name + QStringLiteral(".png");
    m_lineImgView->setImage(file.isNull() ? QPixmap() : OstrixAction::imageNamed(file));
    // One line shows at a time: the one before leaves the cache rather than every line a pointer
    // ever crossed staying decoded; a line is small and quick to decode again.
    if (!m_lineFile.isNull() && m_lineFile != file) {
        OstrixAction::forgetImage(m_lineFile);
        OstrixAction::releaseFreedMemorySoon();
    }
    m_lineFile = file;
}
