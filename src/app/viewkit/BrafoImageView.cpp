// The base view's life cycle and pictures. Placement is seen through ParentChange events, so a
// view placed with setParent gets initNotify; removeFromSuperview keeps the pairing.
#include "BrafoImageView.h"

#include "OstrixActionViews.h"
#include "ZqButton.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>

BrafoImageView::BrafoImageView(QWidget *parent) : QWidget(parent) {}

BrafoImageView::~BrafoImageView() = default;

void BrafoImageView::initWithFrame(const QRect &frame)
{
    if (m_created)
        return;
    m_created = true;
    setGeometry(frame);
    m_frmHeight = frame.height();
    m_bgColor = Qt::transparent;
    initData();
    initControls();
    refreshData();
    m_isAddNotify = false;
    // A view constructed inside its parent is placed already.
    if (parentWidget()) {
        m_isAddNotify = true;
        initNotify();
    }
}

void BrafoImageView::runDeallocData()
{
    if (m_deallocDone)
        return;
    m_deallocDone = true;
    // Observers must not outlive the view, also when it goes with its window still in place.
    if (m_isAddNotify) {
        m_isAddNotify = false;
        deallocNotify();
    }
    deallocData();
}

void BrafoImageView::buttonAction(ZqButton *) {}
void BrafoImageView::buttonRightAction(ZqButton *) {}
void BrafoImageView::onNumTextChange(ZqNumberTextField *) {}
void BrafoImageView::onProgressChange(ZqProgressBar *) {}

bool BrafoImageView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange && m_created && parentWidget() && !m_isAddNotify) {
        m_isAddNotify = true;
        initNotify();
    }
    return QWidget::event(event);
}

void BrafoImageView::removeFromSuperview()
{
    if (m_isAddNotify) {
        m_isAddNotify = false;
        deallocNotify();
    }
    if (parentWidget())
        setParent(nullptr);
}

void BrafoImageView::addToSuperview(QWidget *parent)
{
    setParent(parent);
    if (parent)
        show();
}

void BrafoImageView::setImageByName(const QString &name)
{
    if (name.isEmpty())
        return;
    const QFileInfo info(name);
    const QString extension = info.suffix();
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    const QString base = underscore >= 0 ? name.left(underscore)
                                         : name.left(name.size() - (extension.isEmpty() ? 0 : extension.size() + 1));
    setBgImage(OstrixAction::imageNamed(name));
    m_stateBase = base;
    m_stateExtension = extension;
    m_stateImages = {};
    m_stateLoaded = {};
}

QPixmap BrafoImageView::stateImage(State state) const
{
    const auto index = static_cast<std::size_t>(state);
    if (!m_stateLoaded[index]) {
        static const char *const names[StateCount] = {"Over", "Down", "Disable", "Active"};
        m_stateLoaded[index] = true;
        const QString name = QStringLiteral("%1_%2.%3").arg(m_stateBase, QString::fromLatin1(names[index]), m_stateExtension);
        m_stateImages[index] = OstrixAction::imageNamed(name);
        if (state != Active && !m_stateImages[index].isNull())
            cutForEveryButton(state, name);
    }
    return m_stateImages[index];
}

// A whole view's picture of one look is there only to be cut into its buttons: once every
// button has its piece, the picture goes (from the cache too) and a button made later has it
// decoded again. The memory it took goes back to the system soon after.
void BrafoImageView::cutForEveryButton(State state, const QString &name) const
{
    const auto index = static_cast<std::size_t>(state);
    for (ZqButton *button : findChildren<ZqButton *>(Qt::FindDirectChildrenOnly)) {
        if (state == Over)
            (void)button->overImage();
        else if (state == Down)
            (void)button->downImage();
        else
            (void)button->disableImage();
    }
    QMetaObject::invokeMethod(
        const_cast<BrafoImageView *>(this),
        [this, index, name] {
            m_stateImages[index] = QPixmap();
            m_stateLoaded[index] = false;
            OstrixAction::forgetImage(name);
            OstrixAction::releaseFreedMemorySoon();
        },
        Qt::QueuedConnection);
}

void BrafoImageView::setStateImage(State state, const QPixmap &image)
{
    const auto index = static_cast<std::size_t>(state);
    m_stateImages[index] = image;
    m_stateLoaded[index] = true;
}

QPixmap BrafoImageView::getImageByName(const QString &base, const QString &state, const QString &extension) const
{
    return OstrixAction::imageNamed(QStringLiteral("%1_%2.%3").arg(base, state, extension));
}

void BrafoImageView::setBgImage(const QPixmap &image)
{
    m_bgImage = image;
    update();
}

void BrafoImageView::setBgColor(const QColor &color)
{
    m_bgColor = color;
    update();
}

void BrafoImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_bgColor.isValid() && m_bgColor.alpha() > 0)
        painter.fillRect(rect(), m_bgColor);
    if (!m_bgImage.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPixmap(0, 0, m_bgImage);
    }
}
