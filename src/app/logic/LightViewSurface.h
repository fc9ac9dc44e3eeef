// What the lighting editor's logic asks of its widgets: line images, the two swatches, the
// zone colours redrawn, the zone group cleared, the window closed. The widget view implements
// it; tests record it. No decisions here.
#pragma once

#include <QColor>

class LightViewSurface {
public:
    virtual ~LightViewSurface() = default;

    // The line image of radio item 1-4 (middle, re-profile, logo, left).
    virtual void setLineImage(int item, bool show) = 0;
    // An invalid colour leaves a swatch empty.
    virtual void setSwatchColors(const QColor &before, const QColor &after) = 0;
    // The zone buttons show the colours of currSetProfile again.
    virtual void displayBtnColor() = 0;
    // The zone buttons' group selects nothing (the hot spots' group keeps its choice).
    virtual void resetZoneSelection() = 0;
    // The editor's window closes; pageChanged marks the main window's page unsaved.
    virtual void closeWindow(bool pageChanged) = 0;
};
