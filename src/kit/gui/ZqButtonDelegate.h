// The pointer delegate of the kit's buttons: told when the pointer enters or leaves a button and,
// in capture mode, of every press and release on it. Only an interface; buttons hold no ownership.
#pragma once

class QEvent;
class ZqButton;

class ZqButtonDelegate {
public:
    // Event types passed to onMouseEvent.
    static constexpr int kMouseEntered = 1;
    static constexpr int kMouseMoved = 2;
    static constexpr int kMouseExited = 3;
    static constexpr int kLeftDown = 4;
    static constexpr int kLeftUp = 5;
    static constexpr int kRightDown = 6;
    static constexpr int kRightUp = 7;
    static constexpr int kOtherDown = 8;
    static constexpr int kOtherUp = 9;

    virtual ~ZqButtonDelegate() = default;
    // event is the Qt event that caused the report (an enter, leave or mouse event).
    virtual void onMouseEvent(ZqButton *sender, QEvent *event, int type) = 0;
};
