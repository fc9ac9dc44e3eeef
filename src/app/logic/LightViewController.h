// The lighting editor's behaviour without its widgets: the four zone colours of the page in
// the working record, the zone chosen from the buttons or the hot spots, the before / after
// history per zone, picked colours stored as bytes, Apply writing them live, Cancel putting the
// page's colours back on the mouse, OK handing them to the page. The LED mode is not here.
#pragma once

#include "DeviceWrite.h"
#include "OstrixRecords.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <functional>

class LightViewSurface;

struct LightViewEnvironment {
    DeviceWriteRunner runDeviceWrite;
    // Told when the mouse did not take the colours.
    std::function<void(const QString &text)> showInfoMessage;
};

class LightViewController {
public:
    enum Tag { kApplyBtn = 234, kCancelBtn = 235, kOkBtn = 236 };
    enum BtnTag { kFirstZoneBtn = 230, kLastZoneBtn = 233, kFirstHotSpot = 240, kLastHotSpot = 243 };

    explicit LightViewController(LightViewEnvironment environment = {});

    void setSurface(LightViewSurface *surface) { m_surface = surface; }

    void fillSettingData();
    void buttonAction(int tag);
    // Either radio group chose item 1-4.
    void onSelectIndex(int index, int OldIndex);
    // Pointer over (show) or off a zone button or hot spot of that second tag.
    void setLightSelImage(int btnTag, bool show);
    void OnColorChange(const QColor &color);
    void onChangeColorPro(const QColor &color) { OnColorChange(color); }

    static QColor getColorPro(const LightColorInfo &info);
    // Stores color in currSetProfile's lightColorArr[index]; nothing outside 0-3 or without a colour.
    static void setColorPro(int index, const QColor &color);
    // One colour component 0.0-1.0 as the byte the mouse takes.
    static std::uint32_t componentByte(double component);

    // "bColor%d" / "aColor%d"; an invalid colour when not set.
    QColor historyColor(const QString &key) const { return m_historyColorDir.value(key); }
    QColor beforeColor() const { return m_before; }
    QColor afterColor() const { return m_after; }
    int currSelectedIndex() const { return m_currSelectedIndex; }
    int currShowIndex() const { return m_currShowIndex; }
    bool isOverFill() const { return m_isOverFill; }

private:
    void displayBAColor();
    void setLineImage(int item, bool show);
    void writeColours();

    LightViewEnvironment m_environment;
    LightViewSurface *m_surface = nullptr;
    QHash<QString, QColor> m_historyColorDir;
    QColor m_before;
    QColor m_after;
    int m_currSelectedIndex = 0;
    int m_currShowIndex = 0;
    bool m_isOverFill = false;
};
