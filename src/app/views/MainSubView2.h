// The button map of the mouse from the side: the four thumb buttons and the two at the bottom.
// Its behaviour is ButtonMapView's; this class names its captions.
#pragma once

#include "ButtonMapView.h"

class MainSubView2 : public ButtonMapView {
    Q_OBJECT
public:
    MainSubView2();

    ZqButton *leftBtn1() const { return captionNamed("leftBtn1"); }
    ZqButton *leftBtn2() const { return captionNamed("leftBtn2"); }
    ZqButton *leftBtn3() const { return captionNamed("leftBtn3"); }
    ZqButton *leftBtn4() const { return captionNamed("leftBtn4"); }
    ZqButton *bomBtn1() const { return captionNamed("bomBtn1"); }
    ZqButton *bomBtn2() const { return captionNamed("bomBtn2"); }
};
