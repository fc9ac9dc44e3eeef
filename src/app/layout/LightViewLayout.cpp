// Frames as (x, offset of the bottom edge from the top, width, height). The zone buttons, the
// picker, the swatches and the button row are the documented places; the hot spots lie on the
// zones of the mouse picture, which the artwork draws round them.
#include "LightViewLayout.h"

#include <array>

namespace OstrixLayout {
namespace {

using K = LightControlKind;

constexpr std::array<LightViewControl, 18> kControls{{
    {"midLightBtn", 0, 230, K::ZoneButton, {237, 94, 61, 35}, "Color adjustmen"},
    {"reProfileLightBtn", 0, 231, K::ZoneButton, {55, 416, 61, 35}, "Color adjustmen"},
    {"logoLightBtn", 0, 232, K::ZoneButton, {236, 416, 61, 35}, "Color adjustmen"},
    {"leftLightBtn", 0, 233, K::ZoneButton, {53, 94, 61, 35}, "Color adjustmen"},
    {"midLightTagBtn", 0, 240, K::HotSpot, {165, 182, 24, 54}, "Color adjustmen"},
    {"reProfileLightTagBtn", 0, 241, K::HotSpot, {163, 236, 28, 26}, "Color adjustmen"},
    {"logoLightTagBtn", 0, 242, K::HotSpot, {153, 340, 48, 44}, "Color adjustmen"},
    {"leftLightTagBtn", 0, 243, K::HotSpot, {101, 300, 16, 96}, "Color adjustmen"},
    {"midImgView", 0, 0, K::LineImage, kLightLineImageFrame, nullptr},
    {"reProfileImgView", 0, 0, K::LineImage, kLightLineImageFrame, nullptr},
    {"logoImgView", 0, 0, K::LineImage, kLightLineImageFrame, nullptr},
    {"leftImgView", 0, 0, K::LineImage, kLightLineImageFrame, nullptr},
    {"colorView", 0, 0, K::ColorView, {327, 337, 303, 260}, nullptr},
    {"beforeColorView", 0, 0, K::Swatch, {329, 393, 149, 38}, nullptr},
    {"afterColorView", 0, 0, K::Swatch, {479, 393, 149, 38}, nullptr},
    {"applyBtn", 234, 0, K::Button, {149, 468, 118, 25}, "Apply"},
    {"cancelBtn", 235, 0, K::Button, {286, 468, 118, 25}, "Cancel"},
    {"okBtn", 236, 0, K::Button, {422, 468, 118, 25}, "Close"},
}};

// Line ends in view coordinates (top-left origin); the line images share kLightLineImageFrame,
// whose origin is the view's (0, 40).
constexpr std::array<LightZone, kLightZoneCount> kZones{{
    {"midLightBtn", "midLightTagBtn", "midImgView", "LightOptionView_Line1.png", "MIDDLE", {267, 94}, {177, 140}},
    {"reProfileLightBtn", "reProfileLightTagBtn", "reProfileImgView", "LightOptionView_Line2.png", "PROFILE", {85, 381}, {170, 223}},
    {"logoLightBtn", "logoLightTagBtn", "logoImgView", "LightOptionView_Line3.png", "LOGO", {266, 381}, {190, 330}},
    {"leftLightBtn", "leftLightTagBtn", "leftImgView", "LightOptionView_Line4.png", "LEFT", {83, 94}, {108, 220}},
}};

} // namespace

std::span<const LightViewControl> lightViewControls() { return kControls; }

const LightViewControl *lightViewControlNamed(QStringView name)
{
    for (const LightViewControl &control : lightViewControls()) {
        if (name == QLatin1StringView(control.name))
            return &control;
    }
    return nullptr;
}

const LightViewControl *lightViewControlWithBtnTag(int btnTag)
{
    if (btnTag == 0)
        return nullptr;
    for (const LightViewControl &control : lightViewControls()) {
        if (control.btnTag == btnTag)
            return &control;
    }
    return nullptr;
}

std::span<const LightZone> lightZones() { return kZones; }

} // namespace OstrixLayout
