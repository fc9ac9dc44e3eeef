// The message dialog's content: the picture set named by a message key, with OK (tag 6000) and,
// when it asks a choice, Cancel (tag 6001), both cut from the pictures. It ends its window's
// modal run: code 1 for OK, 0 for Cancel. The optional input field is never created.
#pragma once

#include "BrafoImageView.h"

class ZqButton;
class ZqTextField;

class PopDialogView : public BrafoImageView {
    Q_OBJECT
public:
    static constexpr int kOkTag = 6000;
    static constexpr int kCancelTag = 6001;
    static constexpr int kWidth = 545;
    static constexpr int kHeight = 155;
    // (x, y from the bottom, width, height), as the artwork is laid out.
    static constexpr QRect okBtnRect() { return QRect(395, 12, 120, 27); }
    static constexpr QRect cancelBtnRect() { return QRect(259, 12, 120, 27); }

    // Create with BrafoImageView::create<PopDialogView>(frame, name, showStr, isChoose).
    PopDialogView(const QString &ImageNameStr, const QString &ShowStr, bool IsChoose);
    ~PopDialogView() override;

    QString imageNameStr() const { return m_imageNameStr; }
    void setImageNameStr(const QString &name) { m_imageNameStr = name; }
    bool isChoose() const { return m_isChoose; }
    void setIsChoose(bool isChoose) { m_isChoose = isChoose; }
    QString showStr() const { return m_showStr; }
    void setShowStr(const QString &text) { m_showStr = text; }

    ZqButton *okBtn() const { return m_okBtn; }
    ZqButton *cancelBtn() const { return m_cancelBtn; }
    ZqTextField *inPutTxt() const { return m_inPutTxt; }

    void initData() override;
    void initControls() override;
    void refreshData() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_imageNameStr;
    QString m_showStr;
    bool m_isChoose = false;
    ZqButton *m_okBtn = nullptr;
    ZqButton *m_cancelBtn = nullptr;
    ZqTextField *m_inPutTxt = nullptr;
};
