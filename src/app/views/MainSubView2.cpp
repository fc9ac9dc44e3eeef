// The button map view's tables.
#include "MainSubView2.h"

MainSubView2::MainSubView2() : ButtonMapView(OstrixLayout::sideButtonMap(), ButtonMap::View::Side) {}
