// Base of every picture-drawn view: five state pictures named "<base>_<state>.png" from the
// program's resources, a fill colour under them, and a fixed life cycle of template operations.
// Create views with BrafoImageView::create so the life cycle runs in full; the views' contents
// are the subclasses'.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <utility>

class ZqButton;
class ZqNumberTextField;
class ZqProgressBar;

class BrafoImageView : public QWidget {
    Q_OBJECT
public:
    // Makes a View (constructed with args), then runs the creation sequence on frame:
    // geometry, frmHeight, clear bgColor, initData, initControls, refreshData. When the view is
    // destroyed, deallocData runs while the View is still whole.
    template <class View, class... Args>
    static View *create(const QRect &frame, Args &&...args);

    explicit BrafoImageView(QWidget *parent = nullptr);
    ~BrafoImageView() override;

    // The creation sequence on an already constructed view (create calls it); runs once.
    void initWithFrame(const QRect &frame);

    // Template operations, empty here.
    virtual void initData() {}
    virtual void initControls() {}
    virtual void refreshData() {}
    virtual void initNotify() {}
    virtual void deallocNotify() {}
    virtual void deallocData() {}
    virtual void fillSettingData() {}
    virtual void saveData() {}
    virtual void saveSettingData() {}
    virtual void resetSettingData() {}

    // Default targets of the builders' controls; empty here.
    virtual void buttonAction(ZqButton *sender);
    virtual void buttonRightAction(ZqButton *sender);
    virtual void onNumTextChange(ZqNumberTextField *sender);
    virtual void onProgressChange(ZqProgressBar *sender);

    // Takes the view out of its parent: deallocNotify when observers are installed, then the
    // removal. Placing it into a parent again (setParent) runs initNotify again.
    void removeFromSuperview();
    // Places the view into parent and shows it.
    void addToSuperview(QWidget *parent);

    // bgImage = the picture of that exact name; the other four states from the base (the
    // name before its first "_", or without its extension) and extension, each decoded when
    // first asked for (most are only ever cut for a pointed-at or pressed control). Empty: no
    // change.
    void setImageByName(const QString &name);
    // The picture "<base>_<state>.<extension>", null when missing.
    QPixmap getImageByName(const QString &base, const QString &state, const QString &extension) const;

    QPixmap bgImage() const { return m_bgImage; }
    QPixmap overImage() const { return stateImage(Over); }
    QPixmap downImage() const { return stateImage(Down); }
    QPixmap disableImage() const { return stateImage(Disable); }
    QPixmap activeImage() const { return stateImage(Active); }
    void setBgImage(const QPixmap &image);
    void setOverImage(const QPixmap &image) { setStateImage(Over, image); }
    void setDownImage(const QPixmap &image) { setStateImage(Down, image); }
    void setDisableImage(const QPixmap &image) { setStateImage(Disable, image); }
    void setActiveImage(const QPixmap &image) { setStateImage(Active, image); }

    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color);

    int frmHeight() const { return m_frmHeight; }
    bool isAddNotify() const { return m_isAddNotify; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

    // Called by create's wrapper from the most derived destructor.
    void runDeallocData();

private:
    template <class View>
    class Created;

    enum State { Over, Down, Disable, Active, StateCount };
    QPixmap stateImage(State state) const;
    void setStateImage(State state, const QPixmap &image);
    void cutForEveryButton(State state, const QString &name) const;

    QPixmap m_bgImage;
    // A state's picture is decoded from "<base>_<state>.<extension>" on first use.
    QString m_stateBase, m_stateExtension;
    mutable std::array<QPixmap, StateCount> m_stateImages;
    mutable std::array<bool, StateCount> m_stateLoaded{true, true, true, true};
    QColor m_bgColor = Qt::transparent;
    int m_frmHeight = 0;
    bool m_isAddNotify = false;
    bool m_created = false;
    bool m_deallocDone = false;
};

// The most derived class of a created view: ends its life with deallocData while the view's
// own members are still alive.
template <class View>
class BrafoImageView::Created final : public View {
public:
    template <class... Args>
    explicit Created(Args &&...args) : View(std::forward<Args>(args)...) {}
    ~Created() override { this->runDeallocData(); }
};

template <class View, class... Args>
View *BrafoImageView::create(const QRect &frame, Args &&...args)
{
    auto *view = new Created<View>(std::forward<Args>(args)...);
    view->initWithFrame(frame);
    return view;
}
