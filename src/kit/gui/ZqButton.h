// A picture button: normal, hover, pressed and disabled images, a title drawn over them, two
// integer tags, left- and right-click actions, a check-box mode and a pointer delegate.
// Layout and the choice of pictures are its creator's; it draws what it is given. It takes the
// keyboard focus by Tab (never by a click, so a click leaves a text field's editing alone),
// draws a ring while focused, is pressed by Space or Enter, and tells assistive technology
// its role and name (the accessible name set, else its title, else its tooltip).
#pragma once

#include "ZqButtonDelegate.h"

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <functional>

class ZqButton : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void(ZqButton *sender)>;

    explicit ZqButton(QWidget *parent = nullptr);
    ~ZqButton() override;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int btnTag() const { return m_btnTag; }
    void setBtnTag(int btnTag) { m_btnTag = btnTag; }

    // State images; a null pixmap leaves that state without a picture (nothing is drawn).
    void setNormalImage(const QPixmap &image);
    void setOverImage(const QPixmap &image);
    void setDownImage(const QPixmap &image);
    void setDisableImage(const QPixmap &image);
    // Or the hover, pressed and disabled images made when first drawn or asked for, so a state
    // no button has shown yet costs no picture. Setting an image replaces its source.
    using ImageSource = std::function<QPixmap()>;
    void setStateImageSources(ImageSource over, ImageSource down, ImageSource disable);
    QPixmap normalImage() const { return m_normal; }
    QPixmap overImage() const { return resolved(m_over, m_overSource); }
    QPixmap downImage() const { return resolved(m_down, m_downSource); }
    QPixmap disableImage() const { return resolved(m_disable, m_disableSource); }
    // Drops all four images.
    void clearBtnImage();
    // The button carries pictures of its own rather than ones cut from its parent.
    void setIsNoanomaly(bool isNoanomaly) { m_isNoanomaly = isNoanomaly; }
    bool isNoanomaly() const { return m_isNoanomaly; }

    // Which picture is drawn now: "Disable", "Down", "Over" or "Normal".
    enum class Look { Normal, Over, Down, Disable };
    Look currentLook() const;
    // The picture drawn for the current look (null when that state has none).
    QPixmap currentImage() const;

    // Shows the hover look without the pointer (a caption lit from a hot spot), and back.
    void setOverImagePro();
    void setExitImagePro();

    // Check-box mode: a click toggles Checked, which the button keeps and shows as pressed.
    void setIsCheckBox(bool isCheckBox);
    bool isCheckBox() const { return isCheckable(); }
    bool Checked() const { return isChecked(); }

    // Selected look (one-of-n selectors): drawn as pressed while set.
    void setIsSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // Called after a left click (also from the keyboard) and after a right click.
    void setAction(Action action) { m_action = std::move(action); }
    void setRightAction(Action action) { m_rightAction = std::move(action); }

    // Told of pointer entry (1) and exit (3); not owned.
    void setZqBtnDelege(ZqButtonDelegate *delegate) { m_delegate = delegate; }
    ZqButtonDelegate *zqBtnDelege() const { return m_delegate; }

    // Capture mode: every press and release is reported to the delegate (types 4-9) and the
    // button does not act on it. A recording's stop button is simply left out of capture mode.
    void setIsCaptureMouseEvent(bool capture) { m_capture = capture; }
    bool isCaptureMouseEvent() const { return m_capture; }

    // Title look.
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    void setTitleAlignment(Qt::Alignment alignment);
    void setLeftPad(int pad);
    void setRightPad(int pad);
    void setElideMode(Qt::TextElideMode mode);
    // Drawn dimmed while the title is empty (a pop-up button that shows no choice yet).
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholder; }

    QSize sizeHint() const override;

    // A pointer-only zone (a hot spot over a picture): no focus, hidden from screen readers.
    void setIsDecoration(bool decoration);
    bool isDecoration() const { return m_decoration; }
    // What a screen reader says for the button.
    QString accessibleText() const;

signals:
    void leftClicked(ZqButton *sender);
    void rightClicked(ZqButton *sender);
    // The keyboard focus came (true) or went (false).
    void focusChanged(ZqButton *sender, bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void tellDelegate(QEvent *event, int type);
    void onClicked();
    bool showsFocus() const;

    int m_tag = 0;
    int m_btnTag = 0;
    static const QPixmap &resolved(QPixmap &image, ImageSource &source);

    QPixmap m_normal;
    mutable QPixmap m_over, m_down, m_disable;
    mutable ImageSource m_overSource, m_downSource, m_disableSource;
    bool m_isNoanomaly = false;
    bool m_hovered = false;
    bool m_forcedOver = false;
    bool m_selected = false;
    bool m_rightPressed = false;
    bool m_capture = false;
    bool m_decoration = false;
    bool m_focusVisible = false;
    Action m_action;
    Action m_rightAction;
    ZqButtonDelegate *m_delegate = nullptr;
    QColor m_titleColor = Qt::white;
    Qt::Alignment m_titleAlignment = Qt::AlignCenter;
    int m_leftPad = 0;
    int m_rightPad = 0;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    QString m_placeholder;
};
