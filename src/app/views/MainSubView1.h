// The button map of the mouse from above: left, right, wheel (click, up, down), the two buttons behind the wheel and the three on the right side.
// Its behaviour is ButtonMapView's; this class names its captions.
#pragma once

#include "ButtonMapView.h"

class MainSubView1 : public ButtonMapView {
    Q_OBJECT
public:
    MainSubView1();

    ZqButton *leftClickBtn() const { return captionNamed("leftClickBtn"); }
    ZqButton *WhellBtn() const { return captionNamed("WhellBtn"); }
    ZqButton *WhellUpBtn() const { return captionNamed("WhellUpBtn"); }
    ZqButton *WhellDownBtn() const { return captionNamed("WhellDownBtn"); }
    ZqButton *rightBtn() const { return captionNamed("rightBtn"); }
    ZqButton *midleBtn1() const { return captionNamed("midleBtn1"); }
    ZqButton *midleBtn2() const { return captionNamed("midleBtn2"); }
    ZqButton *rightBtn1() const { return captionNamed("rightBtn1"); }
    ZqButton *rightBtn2() const { return captionNamed("rightBtn2"); }
    ZqButton *rightBtn3() const { return captionNamed("rightBtn3"); }
};
