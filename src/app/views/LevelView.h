// One sensitivity level of the level windows: one DPI field (show type 1) or an X field above a
// Y field (show type 2), on a picture that lights up while the level is the one being edited.
// A typed number becomes a code (DPI / 50, 2-164) when the edit is committed: Enter, leaving the
// field, or the level being deactivated; then the delegate is told.
#pragma once

#include "BrafoImageView.h"

class LevelView;
class ZqNumberTextField;

class LevelViewDelegate {
public:
    virtual ~LevelViewDelegate() = default;
    // The level was clicked or entered by the keyboard; it activates itself afterwards.
    virtual void onLevelChange(LevelView *sender) = 0;
    // A committed value: type 0 single, 1 X, 2 Y.
    virtual void onDpiChange(LevelView *sender, int type) = 0;
};

class LevelView : public BrafoImageView {
    Q_OBJECT
public:
    // Create with BrafoImageView::create<LevelView>(frame, levelIndex 1-5).
    explicit LevelView(int levelIndex);
    ~LevelView() override;

    // Creates the field or fields of that kind (1 or 2), then setIsActive(false).
    void setShowType(int showType);
    int showType() const { return m_showType; }

    void setIsActive(bool active);
    bool isActive() const { return m_isActive; }
    int levelIndex() const { return m_levelIndex; }
    void setLevelDelegate(LevelViewDelegate *delegate) { m_levelDelegate = delegate; }

    void setDpiValue(int code);
    void setDpiXValue(int code);
    void setDpiYValue(int code);
    int dpiValue() const { return m_dpiValue; }
    int dpiXValue() const { return m_dpiXValue; }
    int dpiYValue() const { return m_dpiYValue; }

    // Commits field's text by the value rule and tells the delegate.
    void onNumTextChange(ZqNumberTextField *sender) override;
    void setIsActivePro(bool active) { setIsActive(active); }
    void setHidePro(bool hidden) { setHidden(hidden); }

    ZqNumberTextField *dpiEdt() const { return m_dpiEdt; }
    ZqNumberTextField *dpiXEdt() const { return m_dpiXEdt; }
    ZqNumberTextField *dpiYEdt() const { return m_dpiYEdt; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZqNumberTextField *addField(const QRect &frame, const QString &name);
    void mouseDownTextFieldClicked();
    ZqNumberTextField *firstField() const;

    int m_levelIndex;
    int m_showType = 0;
    int m_dpiValue = 2;
    int m_dpiXValue = 2;
    int m_dpiYValue = 2;
    bool m_isActive = false;
    bool m_activeKnown = false;
    QPixmap m_normalImg;
    QPixmap m_activeImg;
    ZqNumberTextField *m_dpiEdt = nullptr;
    ZqNumberTextField *m_dpiXEdt = nullptr;
    ZqNumberTextField *m_dpiYEdt = nullptr;
    LevelViewDelegate *m_levelDelegate = nullptr;
};
