// The button map view's tables.
#include "MainSubView1.h"

MainSubView1::MainSubView1() : ButtonMapView(OstrixLayout::topButtonMap(), ButtonMap::View::Top) {}
