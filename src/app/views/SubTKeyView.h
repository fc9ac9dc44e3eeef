// The macro page: the chosen macro (from the macro library's shared list), the repeat mode and,
// for the mode that asks for it, the repeat-count window. Shows and changes its TKeyPageModel.
#pragma once

#include "BrafoImageView.h"
#include "ZqMenulistDelegate.h"

class TKeyPageModel;
class ZqMenulist;

class SubTKeyView : public BrafoImageView, public ZqMenulistDelegate {
    Q_OBJECT
public:
    static constexpr int kCountWindowDelayMs = 100;

    explicit SubTKeyView(TKeyPageModel &model);
    ~SubTKeyView() override;

    void initData() override;
    void initControls() override;
    void refreshData() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;
    void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) override;

    // The repeat-count window, run modally over the dialog.
    void showLoopFrm();
    bool isShowSubMode() const { return m_isShowSubMode; }

    ZqButton *tkeySelBtn() const { return m_tkeySelBtn; }
    ZqButton *repeatSelBtn() const { return m_repeatSelBtn; }
    ZqMenulist *repeatList() const { return m_repeatList; }

private:
    TKeyPageModel &m_model;
    ZqButton *m_tkeySelBtn = nullptr;
    ZqButton *m_repeatSelBtn = nullptr;
    ZqMenulist *m_repeatList = nullptr;
    bool m_isShowSubMode = false;
};
