// The levels' codes live here (as in the level views) until saveData puts them into the record;
// the level count, active level, lift height and report rate live in currSetProfile as edited.
#include "LevelEditController.h"

#include "LevelEditSurface.h"
#include "OstrixActionLive.h"
#include "OstrixActionMessaging.h"
#include "OstrixGlobals.h"
#include "ZqLogger.h"

#include <QLoggingCategory>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

LevelEditEnvironment LevelEditEnvironment::standard()
{
    LevelEditEnvironment environment;
    environment.setIsDpiTem = [](bool flag) { OstrixAction::setIsDpiTem(flag); };
    return environment;
}

// Codes beyond either limit move to the nearest one. The wide parameter lets large typed numbers
// be clamped before they are narrowed to int.
int LevelEditController::clampCode(long long code) { return static_cast<int>(std::clamp<long long>(code, kMinCode, kMaxCode)); }

// One code step is 50 DPI and the division drops the remainder: 1625 gives code 32, which stands
// for 1600.
int LevelEditController::codeOfTypedDpi(long long dpi) { return clampCode(dpi / 50); }

LevelEditController::LevelEditController(Window window, LevelEditEnvironment environment)
    : m_window(window), m_environment(std::move(environment))
{
}

int LevelEditController::activeLevel() const { return static_cast<int>(currSetProfile.currSelectDPI); }

// ---- Filling ----

void LevelEditController::fillSettingData()
{
    // All editing happens on this copy; selProfile keeps the saved state until ok() and is what
    // cancel() restores.
    currSetProfile = selProfile;
    Ostrix_PROFILE &p = currSetProfile;
    if (m_surface)
        m_surface->showLevelViews(false, m_window == Window::LevelSetting ? kLevels : 0);
    // Has to run before setCurrLevlePro below, which is passed the m_separate value found here.
    fillXYChk();
    for (int n = 0; n < kLevels; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // The combined value starts from X, so a level with different X and Y shows its X when the
        // axes are joined.
        m_single[i] = m_x[i] = clampCode(p.xSensArr[i]);
        m_y[i] = clampCode(p.ySensArr[i]);
        showLevel(n);
    }
    // A record naming a level beyond the five starts on the last one.
    p.currSelectDPI = std::min<std::uint32_t>(p.currSelectDPI, kLevels - 1);
    // Needs the level arrays filled by the loop above, since it copies the level's codes into the
    // sliders.
    selectLevel(static_cast<int>(p.currSelectDPI));
    setSelectedDpi(static_cast<int>(p.currSelectDPI));
    if (m_window == Window::Performance && m_surface)
        m_surface->setLevelCountTitle(QString::number(p.dpiLevel));
    // May lower the active level once more: with three levels in use and level index 4 stored, the
    // active index becomes 2.
    setCurrLevlePro(static_cast<int>(p.dpiLevel), m_separate);
    if (m_window == Window::Performance) {
        if (m_surface)
            m_surface->showLift(static_cast<int>(std::min<std::uint32_t>(p.liftHeight, kMaxLift)));
        // The saved rate goes to the mouse once, as the selector's handler runs for it.
        if (p.poRate <= 3)
            chooseRate(static_cast<int>(p.poRate));
    }
}

void LevelEditController::fillXYChk()
{
    const Ostrix_PROFILE &p = currSetProfile;
    // The level window leaves the last level in use out of the comparison.
    const long long compared = std::min<long long>(kLevels, static_cast<long long>(p.dpiLevel) - (m_window == Window::LevelSetting ? 1 : 0));
    bool separate = false;
    for (long long n = 0; n < compared; ++n)
        separate = separate || p.xSensArr[static_cast<std::size_t>(n)] != p.ySensArr[static_cast<std::size_t>(n)];
    m_separate = separate;
    if (m_surface)
        m_surface->setXYChecked(separate);
    setSliderShowType(separate ? 2 : 1);
}

// ---- Levels ----

void LevelEditController::selectLevel(int level)
{
    if (level < 0 || level >= kLevels)
        return;
    // The background is numbered from 1, while currSelectDPI counts from 0.
    m_selectedBackground = level + 1;
    currSetProfile.currSelectDPI = static_cast<std::uint32_t>(level);
    if (m_surface)
        m_surface->showSelectedBackground(level);
    fillDPiData(level);
}

void LevelEditController::onLevelChange(int level)
{
    if (level < 0 || level >= kLevels)
        return;
    selectLevel(level);
    setSelectedDpi(level);
}

void LevelEditController::setSelectedDpi(int level)
{
    // An index outside the levels is passed on as -1.
    if (m_surface)
        m_surface->setActiveLevel(level >= 0 && level < kLevels ? level : -1);
}

void LevelEditController::setCurrLevlePro(int count, bool xy)
{
    // The count is recorded even when it is out of range, a negative one as 0, but the views and
    // the active level then stay as they are.
    currSetProfile.dpiLevel = static_cast<std::uint32_t>(std::max(count, 0));
    m_currLevel = count;
    if (count < 1 || count > kLevels)
        return;
    if (m_surface)
        m_surface->showLevelViews(xy, count);
    // The active level counts from 0, so a count of 3 allows 0 to 2. If level 4 was active, level
    // 2 takes over and its codes are loaded into the sliders.
    if (currSetProfile.currSelectDPI >= static_cast<std::uint32_t>(count)) {
        currSetProfile.currSelectDPI = static_cast<std::uint32_t>(count - 1);
        setSelectedDpi(count - 1);
        selectLevel(count - 1);
    }
}

void LevelEditController::fillDPiData(int level)
{
    const auto i = static_cast<std::size_t>(level);
    m_slider.x = m_x[i];
    m_slider.y = m_y[i];
    m_slider.value = m_single[i];
    showSlider();
}

void LevelEditController::fillLevelViewData()
{
    const int level = activeLevel();
    if (level < 0 || level >= kLevels)
        return;
    const auto i = static_cast<std::size_t>(level);
    // Copies the slider block into the active level. With separate axes the combined value follows
    // X; with joined axes one value fills all three arrays, which replaces that level's own Y.
    if (m_slider.showType == 2) {
        m_x[i] = m_slider.x;
        m_y[i] = m_slider.y;
        m_single[i] = m_slider.x;
    } else {
        m_single[i] = m_slider.value;
        m_x[i] = m_y[i] = m_slider.value;
    }
    showLevel(level);
}

void LevelEditController::onDpiChange(int level, int type, long long typedDpi)
{
    if (level < 0 || level >= kLevels)
        return;
    // type 0 is the combined field, 1 is X and 2 is Y.
    const int code = codeOfTypedDpi(typedDpi);
    const auto i = static_cast<std::size_t>(level);
    // Only the arrays change in this branch. Touching m_slider would put this level's code into
    // the level that is now active.
    if (level != activeLevel()) {
        // An edit committed as its level lets go: it stays with that level, the slider block
        // already shows the next one.
        if (type == 0 || !m_separate)
            m_single[i] = m_x[i] = m_y[i] = code;
        if (type == 1 && m_separate)
            m_x[i] = m_single[i] = code;
        if (type == 2 && m_separate)
            m_y[i] = code;
        showLevel(level);
        return;
    }
    if (type == 0) {
        m_single[i] = code;
        m_slider.value = code;
    } else if (type == 1) {
        m_x[i] = code;
        m_slider.x = code;
    } else {
        m_y[i] = code;
        m_slider.y = code;
    }
    showLevel(level);
    showSlider();
    // Copies the sliders back into the level, so the slider field has to be set above; a stale one
    // would overwrite the typed code.
    fillLevelViewData();
}

void LevelEditController::onSliderChange(int sliderTag, int code)
{
    // An unknown tag returns below without changing anything.
    code = clampCode(code);
    if (sliderTag == 1000)
        m_slider.value = code;
    else if (sliderTag == 1001)
        m_slider.x = code;
    else if (sliderTag == 1002)
        m_slider.y = code;
    else
        return;
    showSlider();
    fillLevelViewData();
}

void LevelEditController::setSliderShowType(int showType)
{
    // Without this return, a repeated call for the same type would overwrite X and Y with the
    // combined value, or the reverse.
    if (showType == m_slider.showType)
        return;
    m_slider.showType = showType;
    // Splitting starts both axes from the combined value, while joining keeps X and drops Y from
    // the slider block.
    if (showType == 2) {
        m_slider.y = m_slider.value;
        m_slider.x = m_slider.value;
    } else {
        m_slider.value = m_slider.x;
    }
    showSlider();
}

void LevelEditController::setSeparate(bool on)
{
    m_separate = on;
    if (m_surface)
        m_surface->setXYChecked(on);
    setSliderShowType(on ? 2 : 1);
    // setSliderShowType has just put the combined value into both axes; the level's stored codes
    // replace it. A level with X 20 and Y 30 that is joined and split again without an edit
    // therefore shows 20 and 30.
    if (on) {
        const auto i = static_cast<std::size_t>(activeLevel());
        m_slider.x = m_x[i];
        m_slider.y = m_y[i];
        showSlider();
    }
    if (m_surface)
        m_surface->showLevelViews(on, 0);
    setSelectedDpi(activeLevel());
    // Repeats the current count so that the views are laid out for the new axis mode.
    setCurrLevlePro(m_currLevel, on);
}

void LevelEditController::onLevelCountChosen(int count, const QString &title)
{
    // The level count can be chosen in the performance window alone.
    if (m_window != Window::Performance)
        return;
    if (m_surface)
        m_surface->setLevelCountTitle(title);
    setCurrLevlePro(count, m_separate);
}

void LevelEditController::chooseRate(int rate)
{
    if (m_window != Window::Performance || rate < 0 || rate > 3)
        return;
    currSetProfile.poRate = static_cast<std::uint32_t>(rate);
    if (m_surface)
        m_surface->showRate(rate);
    // While live writes are deferred, the rate stays pending until flushLiveWrites. Several
    // choices made meanwhile end in one transfer, because the flush reads the latest poRate.
    m_ratePending = true;
    if (!m_deferLiveWrites)
        flushLiveWrites();
}

void LevelEditController::flushLiveWrites()
{
    // Ends the deferral for good: later choices are written at once.
    m_deferLiveWrites = false;
    if (!m_ratePending)
        return;
    // Cleared before the transfer because write() flushes a pending rate itself; with the flag
    // still set the two would call each other without end.
    m_ratePending = false;
    const int rate = static_cast<int>(currSetProfile.poRate);
    write(QStringLiteral("the report rate"), [rate] { OstrixAction::setRateToDevice(rate); });
}

void LevelEditController::setLift(int height)
{
    // Changes the edited profile; nothing is sent to the mouse here.
    currSetProfile.liftHeight = static_cast<std::uint32_t>(std::clamp(height, 0, kMaxLift));
}

void LevelEditController::showLevel(int level)
{
    const auto i = static_cast<std::size_t>(level);
    if (m_surface)
        m_surface->showLevelValues(level, m_single[i], m_x[i], m_y[i]);
}

void LevelEditController::showSlider()
{
    if (m_surface)
        m_surface->showSlider(m_slider.showType, m_slider.value, m_slider.x, m_slider.y);
}

// ---- Apply, OK, Cancel ----

void LevelEditController::saveData()
{
    for (std::size_t n = 0; n < kLevels; ++n) {
        // With joined axes both arrays receive the combined code, so codes left in m_x and m_y
        // from an earlier split do not reach the record.
        currSetProfile.xSensArr[n] = static_cast<std::uint32_t>(m_separate ? m_x[n] : m_single[n]);
        currSetProfile.ySensArr[n] = static_cast<std::uint32_t>(m_separate ? m_y[n] : m_single[n]);
    }
}

void LevelEditController::buttonAction(int tag)
{
    // Clicks during a transfer are dropped, so the window cannot be closed or the profile replaced
    // in the middle of a write.
    if (DeviceWrite::isRunning())
        return;
    switch (tag) {
    case kApplyBtn:
    case kLevelApplyBtn:
        apply();
        return;
    case kOkBtn:
    case kLevelOkBtn:
        ok();
        return;
    case kCancelBtn:
    case kLevelCancelBtn:
        cancel();
        return;
    default:
        return;
    }
}

bool LevelEditController::write(const QString &what, const std::function<void()> &transfer)
{
    // A rate still to be written goes first, as the user chose it first.
    if (m_ratePending)
        flushLiveWrites();
    // False covers both a failed transfer and a write refused because another is running; the user
    // gets the same message.
    if (DeviceWrite::run(m_environment.runDeviceWrite, transfer))
        return true;
    const QString text = DeviceWrite::failureText(what);
    ZqLogger::getLogger().warning(text, lcOstrixApp());
    if (m_environment.showInfoMessage)
        m_environment.showInfoMessage(text);
    return false;
}

void LevelEditController::apply()
{
    // setSettingToDevice takes no record, so the edited levels must be in the global
    // currSetProfile before it is called.
    saveData();
    write(QStringLiteral("the sensitivity settings"), [] { OstrixAction::setSettingToDevice(); });
    // The flag goes up on Apply and comes down again in ok() and cancel(), in the performance
    // window alone.
    if (m_window == Window::Performance && m_environment.setIsDpiTem)
        m_environment.setIsDpiTem(true);
}

void LevelEditController::ok()
{
    // The levels must be in currSetProfile before it is copied to selProfile, or the last edits
    // would be lost. OK itself starts no transfer.
    saveData();
    selProfile = currSetProfile;
    isNeedSave = true;
    if (m_window == Window::Performance && m_environment.setIsDpiTem)
        m_environment.setIsDpiTem(false);
    if (m_surface)
        m_surface->closeWindow(1);
}

void LevelEditController::cancel()
{
    if (m_window == Window::Performance && m_environment.setIsDpiTem)
        m_environment.setIsDpiTem(false);
    // Restored before write() for two reasons: the settings transfer works from the global state,
    // and a rate still pending is flushed first and then reads the saved poRate instead of the
    // abandoned choice.
    currSetProfile = selProfile;
    const bool withRate = m_window == Window::Performance;
    const int rate = static_cast<int>(selProfile.poRate);
    // Settings and rate share one run, so a failure in either gives a single message. The window
    // closes whatever the result.
    write(QStringLiteral("the saved sensitivity settings back"), [withRate, rate] {
        OstrixAction::setSettingToDevice();
        if (withRate)
            OstrixAction::setRateToDevice(rate);
    });
    if (m_surface)
        m_surface->closeWindow(0);
}
