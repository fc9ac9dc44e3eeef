// The repeat-count window's content: a number field (0-9999) with the focus, OK and Cancel.
// OK keeps the field's value in repeatCount and ends its window's modal run with 1; Cancel
// (and Escape) ends it with 0.
#pragma once

#include "BrafoImageView.h"

class ZqNumberTextField;

class TkeyRepeatView : public BrafoImageView {
    Q_OBJECT
public:
    explicit TkeyRepeatView(int repeatCount);

    int repeatCount() const { return m_repeatCount; }
    ZqNumberTextField *countTxt() const { return m_countTxt; }
    ZqButton *okBtn() const { return m_okBtn; }
    ZqButton *cancelBtn() const { return m_cancelBtn; }

    // The window of the content, run modally; the count when OK ended it.
    static std::optional<int> runCountWindow(int repeatCount, QWidget *over);

    void initData() override;
    void initControls() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void end(int code);

    int m_repeatCount = 0;
    ZqNumberTextField *m_countTxt = nullptr;
    ZqButton *m_okBtn = nullptr;
    ZqButton *m_cancelBtn = nullptr;
};
