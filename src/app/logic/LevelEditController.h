// The sensitivity and report-rate editors' behaviour without widgets, for both windows that show
// it: the performance window (level count, levels, separate X and Y, report rate, lift height)
// and the level window of the assignment dialog (levels and separate X and Y only). It keeps what
// the level views and the slider block hold, edits currSetProfile, writes the mouse through the
// live writers and hands the page back into selProfile on OK.
#pragma once

#include "DeviceWrite.h"

#include <QString>

#include <array>
#include <functional>

class LevelEditSurface;

struct LevelEditEnvironment {
    DeviceWriteRunner runDeviceWrite;
    // Message 122 to the agent: whether the mouse runs settings that are not the page's.
    std::function<void(bool flag)> setIsDpiTem;
    std::function<void(const QString &text)> showInfoMessage;
    // Message 122 over the session bus; the views add the busy runner and the message box.
    static LevelEditEnvironment standard();
};

class LevelEditController {
public:
    enum class Window { Performance, LevelSetting };
    // Tags of the two windows' buttons.
    enum Tag {
        kLevelSelBtn = 250, kEnableXYChk = 251, kRate125Btn = 252, kRate1000Btn = 255,
        kApplyBtn = 256, kOkBtn = 257, kCancelBtn = 258, kLiftPro = 259,
        kLevelApplyBtn = 320, kLevelOkBtn = 321, kLevelCancelBtn = 322, kLevelEnableXYChk = 323,
    };
    static constexpr int kLevels = 5;
    static constexpr int kMinCode = 2;   // 100 DPI
    static constexpr int kMaxCode = 164; // 8200 DPI
    static constexpr int kMaxLift = 30;

    // The value rules: a code from the record shown clamped; a typed DPI number divided by 50
    // (fraction dropped), then clamped.
    static int clampCode(long long code);
    static int codeOfTypedDpi(long long dpi);

    LevelEditController(Window window, LevelEditEnvironment environment);

    void setSurface(LevelEditSurface *surface) { m_surface = surface; }
    Window window() const { return m_window; }

    // Loads the window from selProfile (through currSetProfile).
    void fillSettingData();

    // The user's actions.
    void buttonAction(int tag);
    // Level background chosen (0-4).
    void selectLevel(int level);
    // A level view clicked or entered by the keyboard (0-4).
    void onLevelChange(int level);
    // A field of the active level's view committed: type 0 single, 1 X, 2 Y; the DPI number typed.
    void onDpiChange(int level, int type, long long typedDpi);
    // A slider of the block moved (tag 1000 single, 1001 X, 1002 Y) to code.
    void onSliderChange(int sliderTag, int code);
    // The separate X and Y switch.
    void setSeparate(bool on);
    // An entry of the level-count list: its functionID and title.
    void onLevelCountChosen(int count, const QString &title);
    // Report rate 0-3 (125, 250, 500, 1000 Hz): written to the mouse at once.
    void chooseRate(int rate);
    void setLift(int height);

    // The record the levels give: the five levels' X and Y into currSetProfile.
    void saveData();

    // While deferred, the rate that opening the window writes is kept and sent by
    // flushLiveWrites (or before any other write), so the window can appear without waiting.
    void setDeferLiveWrites(bool defer) { m_deferLiveWrites = defer; }
    void flushLiveWrites();

    // What the views show now.
    bool isSeparate() const { return m_separate; }
    int currLevel() const { return m_currLevel; }
    int activeLevel() const;
    int sliderShowType() const { return m_slider.showType; }
    int sliderValue() const { return m_slider.value; }
    int sliderX() const { return m_slider.x; }
    int sliderY() const { return m_slider.y; }
    int singleValue(int level) const { return m_single.at(static_cast<std::size_t>(level)); }
    int xValue(int level) const { return m_x.at(static_cast<std::size_t>(level)); }
    int yValue(int level) const { return m_y.at(static_cast<std::size_t>(level)); }

private:
    void fillXYChk();
    void setSelectedDpi(int level);
    void setCurrLevlePro(int count, bool xy);
    void fillDPiData(int level);
    void fillLevelViewData();
    void setSliderShowType(int showType);
    void showLevel(int level);
    void showSlider();
    void apply();
    void ok();
    void cancel();
    // A device write under the busy runner; the user is told when the mouse did not take it.
    bool write(const QString &what, const std::function<void()> &transfer);

    Window m_window;
    LevelEditEnvironment m_environment;
    LevelEditSurface *m_surface = nullptr;
    std::array<int, kLevels> m_single{};
    std::array<int, kLevels> m_x{};
    std::array<int, kLevels> m_y{};
    struct Slider {
        int showType = 0;
        int value = kMinCode;
        int x = kMinCode;
        int y = kMinCode;
    } m_slider;
    bool m_separate = false;
    int m_currLevel = 0;
    int m_selectedBackground = 0; // 1-5, 0 none
    bool m_deferLiveWrites = false;
    bool m_ratePending = false;
};
