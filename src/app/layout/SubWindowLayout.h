// The main window's four sub-windows: the view each holds, its content size and the band along
// its top that drags it. One table for the opener and the views' artwork.
#pragma once

#include <QSize>

#include <array>

namespace OstrixLayout {

enum class SubWindowKind { Macro, Light, Performance, KeyAssign };

struct SubWindowFrame {
    SubWindowKind kind;
    const char *viewName; // the view class it holds; its pictures are "<viewName>_Normal.png", ...
    QSize contentSize;
    int dragHeight;
};

inline constexpr std::array<SubWindowFrame, 4> kSubWindowFrames{{
    {SubWindowKind::Macro, "MacroView", {1048, 633}, 70},
    {SubWindowKind::Light, "LightView", {678, 493}, 60},
    {SubWindowKind::Performance, "PerformanceView", {545, 493}, 45},
    {SubWindowKind::KeyAssign, "KeyAssignView", {548, 359}, 45},
}};

constexpr const SubWindowFrame &subWindowFrame(SubWindowKind kind)
{
    return kSubWindowFrames[static_cast<std::size_t>(kind)];
}

} // namespace OstrixLayout
