// The button assignment dialog's behaviour without widgets: the temporary record of one button,
// the chosen category and its page, Apply (the record into the mouse at once), OK (into the
// page being edited, which then needs saving) and Cancel (the page's record back into the
// mouse). The four pages' models live here; the views show them.
#pragma once

#include "DeviceWrite.h"
#include "LaunchPageModel.h"
#include "OstrixRecords.h"
#include "SensitivityPageModel.h"
#include "SingleKeyPageModel.h"
#include "TKeyPageModel.h"

#include <QObject>

#include <functional>

class KeyAssignSurface;
class MenuInfo;

class KeyAssignController : public QObject {
    Q_OBJECT
public:
    enum Category { kDefault = 1, kMacro = 2, kSingle = 3, kSensitivity = 4, kLaunch = 5, kDisable = 6 };
    enum Page { kNoPage = 0, kMacroPage = 1, kSinglePage = 2, kSensitivityPage = 3, kLaunchPage = 4 };

    // Writes one button's record into the mouse's running profile; OstrixAction's by default.
    using ButtonWriter = std::function<void(int index, const BTN_INFO &info)>;

    explicit KeyAssignController(QObject *parent = nullptr);
    void setSurface(KeyAssignSurface *surface) { m_surface = surface; }
    void setButtonWriter(ButtonWriter writer) { m_writeButton = std::move(writer); }
    // How writes run (busy cursor, input held back) and how a failed one is told to the user.
    void setDeviceWriteRunner(DeviceWriteRunner runner) { m_runner = std::move(runner); }
    void setShowInfoMessage(std::function<void(const QString &)> show) { m_showInfoMessage = std::move(show); }

    void setBtnIndex(int index) { m_btnIndex = index; }
    int btnIndex() const { return m_btnIndex; }
    void setTmpBtnInfo(const BTN_INFO &info) { m_tmpBtnInfo = info; }
    const BTN_INFO &tmpBtnInfo() const { return m_tmpBtnInfo; }
    int currFunId() const { return m_currFunId; }
    int currentPage() const { return m_currentPage; }

    void fillSettingData();
    // A "KeyAssignMenu" entry chosen (by the user or by fillSettingData).
    void setCurrMenuData(const MenuInfo &entry);
    void setCurrType(int type);
    void saveData();

    void apply();
    void ok();
    void cancel();

    TKeyPageModel &tkeyPage() { return m_tkey; }
    SingleKeyPageModel &singlePage() { return m_single; }
    SensitivityPageModel &sensitivityPage() { return m_sensitivity; }
    LaunchPageModel &launchPage() { return m_launch; }

private:
    // False when the mouse did not take the record (the user has been told).
    bool writeToMouse();

    KeyAssignSurface *m_surface = nullptr;
    ButtonWriter m_writeButton;
    DeviceWriteRunner m_runner;
    std::function<void(const QString &)> m_showInfoMessage;
    BTN_INFO m_tmpBtnInfo{};
    int m_btnIndex = 0;
    int m_currFunId = 0;
    int m_currentPage = kNoPage;
    TKeyPageModel m_tkey;
    SingleKeyPageModel m_single;
    SensitivityPageModel m_sensitivity;
    LaunchPageModel m_launch;
};
