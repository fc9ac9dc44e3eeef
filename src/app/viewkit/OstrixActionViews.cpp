// Builders that cut controls out of a view's pictures, and the message dialog's modal run.
#include "OstrixActionViews.h"

#include "BrafoImageView.h"
#include "LayoutFrame.h"
#include "MessageDialogLayout.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "PopDialogView.h"
#include "ResourcePages.h"
#include "ZqNoTitleWindow.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <future>
#include <memory>
#include <optional>

namespace OstrixAction {

QRect flippedRect(const QRect &rect, int parentHeight)
{
    return OstrixLayout::flippedRect(rect, parentHeight);
}

static QString resourcePath(const QString &name)
{
    for (const QString &path : {QStringLiteral(":/ostrix/") + name, QStringLiteral("ostrix:") + name}) {
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

// Pictures being decoded on worker threads, by name; the GUI thread takes each out once.
static QMutex prefetchLock;
static QHash<QString, std::shared_future<QImage>> &prefetched()
{
    static QHash<QString, std::shared_future<QImage>> pending;
    return pending;
}

static std::optional<QImage> takePrefetched(const QString &name)
{
    std::shared_future<QImage> future;
    {
        QMutexLocker locker(&prefetchLock);
        auto found = prefetched().find(name);
        if (found == prefetched().end())
            return std::nullopt;
        future = found.value();
        prefetched().erase(found);
    }
    return future.get();
}

// The pictures never change while the program runs: a window opened again soon takes them from
// the cache instead of decoding them again. The cache holds about one window's set besides the
// main window's (which the main window holds anyway); a window opened after others decodes its
// own again, well within its opening time, instead of every picture staying resident.
static QPixmap loadFrom(const QString &name)
{
    static const bool sized = [] {
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 16 * 1024));
        return true;
    }();
    (void)sized;
    QPixmap image;
    if (QPixmapCache::find(name, &image))
        return image;
    if (std::optional<QImage> decoded = takePrefetched(name); decoded && !decoded->isNull()) {
        image = QPixmap::fromImage(std::move(*decoded));
        QPixmapCache::insert(name, image);
        return image;
    }
    for (const QString &path : {QStringLiteral(":/ostrix/") + name, QStringLiteral("ostrix:") + name}) {
        if (QFile::exists(path)) {
            image = QPixmap(path);
            if (!image.isNull()) {
                QPixmapCache::insert(name, image);
                return image;
            }
        }
    }
    return QPixmap();
}

// The name imageNamed decodes for `name`: the double-size drawing on a high-density screen.
static QString decodedName(const QString &name)
{
    const qreal ratio = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (ratio > 1.0 && dot > 0) {
        const QString doubled = name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
        if (!resourcePath(doubled).isEmpty())
            return doubled;
    }
    return name;
}

void forgetImage(const QString &name)
{
    QPixmapCache::remove(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        QPixmapCache::remove(name.left(dot) + QStringLiteral("@2x") + name.mid(dot));
}

void forgetUnusedImages()
{
    // A picture still shown is held by its view; the cache's reference alone costs nothing then.
    QPixmapCache::clear();
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    // Freed pictures are large blocks that glibc otherwise keeps for the process.
    malloc_trim(0);
#endif
    // The pictures' file bytes read to decode them (and the pages mapped beside them).
    ResourcePages::release();
}

void releaseFreedMemorySoon()
{
    // Pictures are dropped several in a row (each look of a view once cut): one release after.
    static bool pending = false;
    if (pending || QCoreApplication::instance() == nullptr)
        return;
    pending = true;
    QTimer::singleShot(kReleaseSoonMs, QCoreApplication::instance(), [] {
        pending = false;
        releaseFreedMemory();
    });
}

void prefetchImages(const QStringList &names)
{
    for (const QString &requested : names) {
        const QString name = decodedName(requested);
        QPixmap cached;
        if (name.isEmpty() || QPixmapCache::find(name, &cached))
            continue;
        const QString path = resourcePath(name);
        if (path.isEmpty())
            continue;
        auto promise = std::make_shared<std::promise<QImage>>();
        {
            QMutexLocker locker(&prefetchLock);
            if (prefetched().contains(name))
                continue;
            prefetched().insert(name, promise->get_future().share());
        }
        QThreadPool::globalInstance()->start([promise, path] { promise->set_value(QImage(path)); });
    }
}

QPixmap imageNamed(const QString &name)
{
    if (name.isEmpty())
        return QPixmap();
    // On a high-density screen the double-size drawing, where the artwork has one.
    const qreal ratio = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (ratio > 1.0 && dot > 0) {
        QPixmap doubled = loadFrom(name.left(dot) + QStringLiteral("@2x") + name.mid(dot));
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2.0);
            return doubled;
        }
    }
    return loadFrom(name);
}

static QFont pixelFont(const QString &family, int pixels)
{
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPixelSize(pixels);
    return font;
}

ZqTextField *AddTextField(const QRect &frame, QWidget *ParView)
{
    auto *field = new ZqTextField(ParView);
    field->setGeometry(frame);
    field->setBordered(true);
    field->setEditable(true);
    field->setBackgroundColor(QColor());
    field->setTextColor(Qt::white);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setFont(pixelFont(QStringLiteral("Arial"), 12));
    field->show();
    return field;
}

ZqTextField *AddLabTextField(const QRect &frame, QWidget *ParView)
{
    ZqTextField *field = AddTextField(frame, ParView);
    field->setEditable(false);
    field->setBordered(false);
    return field;
}

ZqNumberTextField *AddNumTextField(const QRect &frame, BrafoImageView *ParView, int MaxNum, int MinNum,
                                   int MaxLen, bool HasNeg)
{
    auto *field = new ZqNumberTextField(ParView);
    field->setGeometry(frame);
    field->setBordered(false);
    field->setEditable(true);
    field->setBackgroundColor(QColor());
    field->setTextColor(Qt::white);
    field->setFont(pixelFont(QStringLiteral("Arial"), 12));
    if (ParView) {
        const QPointer<BrafoImageView> target(ParView);
        field->setNumTextChangeAction([target](ZqNumberTextField *sender) {
            if (target)
                target->onNumTextChange(sender);
        });
    }
    field->setMaxNum(MaxNum);
    field->setMinNum(MinNum);
    field->setMaxLenth(MaxLen);
    field->setHasNegative(HasNeg);
    field->resetFormat();
    field->show();
    return field;
}

static ZqButton::Action orParent(ZqButton::Action action, BrafoImageView *parent, bool right)
{
    if (action || !parent)
        return action;
    const QPointer<BrafoImageView> target(parent);
    return [target, right](ZqButton *sender) {
        if (!target)
            return;
        if (right)
            target->buttonRightAction(sender);
        else
            target->buttonAction(sender);
    };
}

ZqButton *AddButton(const QRect &frame, ZqButton::Action setAction, ZqButton::Action setRightAction,
                    BrafoImageView *ParView)
{
    auto *button = new ZqButton(ParView);
    button->setGeometry(frame);
    if (ParView) {
        button->setNormalImage(GetImageFromRect(ParView->bgImage(), frame));
        // The other looks are cut when the button first shows them: a window's first frame
        // decodes only the pictures it draws.
        const QPointer<BrafoImageView> view(ParView);
        const auto cut = [view, frame](QPixmap (BrafoImageView::*state)() const) {
            return [view, frame, state] { return view ? GetImageFromRect((view.data()->*state)(), frame) : QPixmap(); };
        };
        button->setStateImageSources(cut(&BrafoImageView::overImage), cut(&BrafoImageView::downImage),
                                     cut(&BrafoImageView::disableImage));
    }
    button->setTitleAlignment(Qt::AlignCenter);
    button->setFont(pixelFont(QString(), 11));
    button->setAction(orParent(std::move(setAction), ParView, false));
    button->setRightAction(orParent(std::move(setRightAction), ParView, true));
    button->show();
    return button;
}

ZqButton *AddCheckBox(const QRect &frame, ZqButton::Action setAction, ZqButton::Action setRightAction,
                      BrafoImageView *ParView)
{
    ZqButton *button = AddButton(frame, std::move(setAction), std::move(setRightAction), ParView);
    button->setIsCheckBox(true);
    return button;
}

ZqProgressBar *AddProBar(const QRect &frame, ZqProgressBar::Action setAction, BrafoImageView *ParView,
                         const QPixmap &SliderImg, int MaxV, int MinV)
{
    auto *bar = new ZqProgressBar(ParView);
    bar->setGeometry(frame);
    bar->setBarStyle(1);
    if (ParView) {
        const QPixmap cut = GetImageFromRect(ParView->bgImage(), frame);
        bar->setBgImage(cut);
        bar->setOverImage(cut);
    }
    bar->setIndicatorImage(SliderImg);
    if (!setAction && ParView) {
        const QPointer<BrafoImageView> target(ParView);
        setAction = [target](ZqProgressBar *sender) {
            if (target)
                target->onProgressChange(sender);
        };
    }
    bar->setAction(std::move(setAction));
    bar->setMinValue(std::min(MinV, MaxV));
    bar->setMaxValue(MaxV);
    bar->show();
    return bar;
}

void setBtnNoanomaly(ZqButton *btn, const QString &ImageName, BrafoImageView *ParView)
{
    if (!btn || ImageName.isEmpty() || !ParView)
        return;
    const QString png = QStringLiteral("png");
    btn->setIsNoanomaly(true);
    btn->setNormalImage(ParView->getImageByName(ImageName, QStringLiteral("Normal"), png));
    btn->setOverImage(ParView->getImageByName(ImageName, QStringLiteral("Over"), png));
    btn->setDownImage(ParView->getImageByName(ImageName, QStringLiteral("Down"), png));
    btn->setDisableImage(ParView->getImageByName(ImageName, QStringLiteral("Disable"), png));
}

QPixmap GetImageFromRect(const QPixmap &image, const QRect &SrcRect)
{
    if (image.isNull() || SrcRect.isEmpty())
        return QPixmap();
    // Rectangles are in points; a double-size picture holds two pixels per point.
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(qRound(SrcRect.x() * ratio), qRound(SrcRect.y() * ratio)),
                       QSize(qRound(SrcRect.width() * ratio), qRound(SrcRect.height() * ratio)));
    QPixmap cut(pixels.size());
    cut.fill(Qt::transparent);
    {
        QPainter painter(&cut);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QPixmap source = image;
        source.setDevicePixelRatio(1.0);
        painter.drawPixmap(QPoint(0, 0), source, pixels);
    }
    cut.setDevicePixelRatio(ratio);
    return cut;
}

QWidget *dialogOwner()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<ZqNoTitleWindow *>(top) && !top->parentWidget())
            return top;
    }
    return nullptr;
}

QString dialogTitle(const QString &key)
{
    // The user's language first, then the English heading of the artwork; never the key.
    QString title = sysTooltip ? sysTooltip->getTooltip(key) : QString();
    if (title.isEmpty()) {
        if (const OstrixLayout::MessageDialog *dialog = OstrixLayout::messageDialog(key))
            title = QString::fromLatin1(dialog->title);
    }
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

bool showPopView(const QString &name, bool IsChoose)
{
    const QSize size(PopDialogView::kWidth, PopDialogView::kHeight);
    // Transient for the window it speaks for, so it stays above it and is centred with it.
    auto window = std::make_unique<ZqNoTitleWindow>(size, dialogOwner());
    window->setObjectName(name);
    window->setWindowTitle(dialogTitle(name));
    if (const OstrixLayout::MessageDialog *dialog = OstrixLayout::messageDialog(name))
        window->setAccessibleDescription(QString::fromLatin1(dialog->message));
    window->setIsCanDrag(true);
    window->setDragHeight(50);
    window->setContentView(
        BrafoImageView::create<PopDialogView>(QRect(QPoint(0, 0), size), name, QString(), IsChoose));
    window->center();
    return window->runModal() != 0;
}

} // namespace OstrixAction
