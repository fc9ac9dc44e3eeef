// One picture of the mouse with invisible hot spots over its buttons and a column of caption
// buttons; pointing at either shows the line image joining them. The two views differ only in
// their tables (MainSubView1, MainSubView2). Captions' texts come from the main view.
#pragma once

#include "BrafoImageView.h"
#include "ButtonMapLayout.h"
#include "ButtonMapTable.h"
#include "ZqButtonDelegate.h"

#include <QPointer>

class ZqImageView;

class ButtonMapView : public BrafoImageView, public ZqButtonDelegate {
    Q_OBJECT
public:
    ButtonMapView(const OstrixLayout::ButtonMapLayout &layout, ButtonMap::View view);

    void initData() override;
    void initControls() override;

    // The first kit button among the children with that tag, or nullptr.
    ZqButton *getBtnByTag(int tag) const;
    // A caption button by its field name ("leftClickBtn"), or nullptr.
    ZqButton *captionNamed(const char *name) const;

    void buttonAction(ZqButton *sender) override;
    void onMouseEvent(ZqButton *sender, QEvent *event, int type) override;
    void setLightSelImage(ZqButton *sender, bool ShowTag);
    void setLineImage();

    void setDelegate(BrafoImageView *delegate) { m_delegate = delegate; }
    int currSelectedBtn() const { return m_currSelectedBtn; }
    ZqImageView *lineImgView() const { return m_lineImgView; }

private:
    const OstrixLayout::ButtonMapLayout &m_layout;
    ButtonMap::View m_view;
    QPointer<BrafoImageView> m_delegate;
    ZqImageView *m_lineImgView = nullptr;
    // The picture of the line shown, null for none.
    QString m_lineFile;
    int m_currSelectedBtn = 0;
};
