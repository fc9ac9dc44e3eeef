// Told of every colour the user picks in a colour picker.
#pragma once

class QColor;
class ZqColorView;

class ZqColorViewDelegate {
public:
    virtual ~ZqColorViewDelegate() = default;
    virtual void OnColorChange(ZqColorView *sender, const QColor &Color) = 0;
};
