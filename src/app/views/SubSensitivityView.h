// The sensitivity page: the chosen sensitivity function, with the X/Y part for DPI shift and
// the level-settings button for the functions that step through the levels. Shows and changes
// its SensitivityPageModel.
#pragma once

#include "BrafoImageView.h"
#include "ZqMenulistDelegate.h"

#include <functional>

class SensitivityPageModel;
class SubSensitivityViewSub;
class ZqMenulist;

class SubSensitivityView : public BrafoImageView, public ZqMenulistDelegate {
    Q_OBJECT
public:
    explicit SubSensitivityView(SensitivityPageModel &model);
    ~SubSensitivityView() override;

    void initData() override;
    void initControls() override;
    void refreshData() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;
    void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) override;

    // The level-settings window, run modally over the dialog.
    void showLevelSetting();

    ZqButton *selBtn() const { return m_selBtn; }
    ZqButton *levelSettingBtn() const { return m_levelSettingBtn; }
    SubSensitivityViewSub *subView() const { return m_subView; }
    ZqMenulist *senMenuList() const { return m_senMenuList; }

private:
    void arrange();

    SensitivityPageModel &m_model;
    ZqButton *m_selBtn = nullptr;
    ZqButton *m_levelSettingBtn = nullptr;
    SubSensitivityViewSub *m_subView = nullptr;
    ZqMenulist *m_senMenuList = nullptr;
};
