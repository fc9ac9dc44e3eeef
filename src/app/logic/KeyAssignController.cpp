/*
 * Edits one button's record as a temporary copy and decides where it goes. The button index and
 * record must be set before fillSettingData, which hands them to the page models and opens the
 * page matching the record's type. saveData gathers the result from the model of the chosen
 * category. Apply sends that to the mouse, OK puts it into the global selProfile, and Cancel sends
 * selProfile's record to the mouse again.
 */
#include "KeyAssignController.h"

#include "KeyAssignSurface.h"
#include "OstrixActionCatalog.h"
#include "OstrixActionLive.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "ZqLogger.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixApp)

namespace {
constexpr std::uint32_t kDisabledCode = 255;
} // namespace

// The default writer goes straight to the running device; setButtonWriter replaces it.
KeyAssignController::KeyAssignController(QObject *parent)
    : QObject(parent), m_writeButton([](int index, const BTN_INFO &info) { OstrixAction::setBtnInfoToDevicePro(index, info); })
{
}

void KeyAssignController::fillSettingData()
{
    m_tkey.setTmpBtnInfo(m_tmpBtnInfo);
    m_single.setTmpBtnInfo(m_tmpBtnInfo);
    m_sensitivity.setTmpBtnInfo(m_tmpBtnInfo);
    m_launch.setTmpBtnInfo(m_tmpBtnInfo);
    m_launch.setBtnIndex(m_btnIndex);
    m_single.setBtnIndex(m_btnIndex);
    if (const MenuInfo *entry = OstrixAction::getMenuInfoByFunId(static_cast<int>(m_tmpBtnInfo.btnType), keyAssignMenuNode.get())) {
        setCurrMenuData(*entry);
    } else {
        // A type without a menu entry leaves category 0, for which saveData changes nothing, so an
        // unknown record survives OK intact.
        m_currFunId = 0;
        if (m_surface)
            m_surface->showCategoryTitle(QString());
        setCurrType(0);
    }
}

void KeyAssignController::setCurrMenuData(const MenuInfo &entry)
{
    m_currFunId = entry.functionID;
    if (m_surface)
        m_surface->showCategoryTitle(entry.titleStr);
    // Pages are numbered one below their categories: kMacro 2 opens page 1 and kLaunch 5 opens
    // page 4.
    setCurrType(entry.functionID - 1);
}

void KeyAssignController::setCurrType(int type)
{
    // kDefault gives 0 and kDisable gives 5; both end as kNoPage because they have nothing to
    // edit.
    m_currentPage = type >= kMacroPage && type <= kLaunchPage ? type : kNoPage;
    switch (m_currentPage) {
    case kMacroPage: m_tkey.fillSettingData(); break;
    case kSinglePage: m_single.fillSettingData(); break;
    case kSensitivityPage: m_sensitivity.fillSettingData(); break;
    case kLaunchPage: m_launch.fillSettingData(); break;
    default: break;
    }
    // The model is filled above before the surface is told to show it, otherwise the widgets would
    // display the previous state.
    if (m_surface) {
        m_surface->showPage(m_currentPage);
        if (m_currentPage != kNoPage)
            m_surface->refreshPage(m_currentPage);
    }
}

void KeyAssignController::saveData()
{
    switch (m_currFunId) {
    case kDefault: {
        const ProfieController *store = sysProCon ? sysProCon : ProfieController::getShareProCon();
        m_tmpBtnInfo = store->getDefBtnInfoByIndex(m_btnIndex);
        // Returns early because the default record brings its own btnType, which the last line
        // would overwrite.
        return;
    }
    case kMacro:
        m_tkey.saveData();
        m_tmpBtnInfo = m_tkey.tmpBtnInfo();
        break;
    case kSingle:
        m_single.saveData();
        m_tmpBtnInfo = m_single.tmpBtnInfo();
        break;
    case kSensitivity:
        m_sensitivity.saveData();
        m_tmpBtnInfo = m_sensitivity.tmpBtnInfo();
        break;
    case kLaunch:
        m_launch.saveData();
        m_tmpBtnInfo = m_launch.tmpBtnInfo();
        break;
    case kDisable:
        // The record's other fields keep their values; the two codes and btnType mark the button
        // as disabled.
        m_tmpBtnInfo.FuncID = kDisabledCode;
        m_tmpBtnInfo.FuncTableId = kDisabledCode;
        break;
    default:
        return; // no category chosen: the record stays as it is
    }
    m_tmpBtnInfo.btnType = static_cast<std::uint32_t>(m_currFunId);
}

bool KeyAssignController::writeToMouse()
{
    if (m_btnIndex < 0 || m_btnIndex >= kButtonCount)
        return false;
    // The write works on copies, so a change to the members while the runner is active cannot
    // alter what is sent.
    const BTN_INFO record = m_tmpBtnInfo;
    const int index = m_btnIndex;
    if (DeviceWrite::run(m_runner, [this, index, record] { m_writeButton(index, record); }))
        return true;
    const QString text = DeviceWrite::failureText(QStringLiteral("the new function of this button"));
    ZqLogger::getLogger().warning(text, lcOstrixApp());
    if (m_showInfoMessage)
        m_showInfoMessage(text);
    return false;
}

void KeyAssignController::apply()
{
    // saveData comes first because writeToMouse sends m_tmpBtnInfo. selProfile stays untouched,
    // which lets cancel bring the earlier record back.
    saveData();
    writeToMouse();
    if (m_currFunId == kSingle) {
        m_single.refreshOldKey();
        if (m_surface)
            m_surface->refreshPage(kSinglePage);
    }
}

void KeyAssignController::ok()
{
    // OK sends nothing to the mouse; it changes the edited profile and flags it for saving.
    isNeedSave = true;
    saveData();
    if (m_btnIndex >= 0 && m_btnIndex < kButtonCount)
        selProfile.btnInfo[static_cast<std::size_t>(m_btnIndex)] = m_tmpBtnInfo;
    if (m_surface)
        m_surface->closeWindow();
}

void KeyAssignController::cancel()
{
    if (m_btnIndex >= 0 && m_btnIndex < kButtonCount) {
        // writeToMouse sends m_tmpBtnInfo, so the stored record has to replace the edits first.
        // The window closes even if that write fails.
        m_tmpBtnInfo = selProfile.btnInfo[static_cast<std::size_t>(m_btnIndex)];
        writeToMouse();
    }
    if (m_surface)
        m_surface->closeWindow();
}
