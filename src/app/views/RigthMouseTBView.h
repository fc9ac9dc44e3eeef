// The macro editor's step table: four columns (kind icon, text, pause icon, pause), rows of 20
// points on black, no header, a dark vertical scroller always shown. Mouse presses and releases
// go to its delegate first; in capture mode the table does nothing else with them.
#pragma once

#include <QTableWidget>

class ZqButtonDelegate;

class RigthMouseTBView : public QTableWidget {
    Q_OBJECT
public:
    explicit RigthMouseTBView(QWidget *parent = nullptr);
    ~RigthMouseTBView() override;

    void setZqBtnDelege(ZqButtonDelegate *delegate) { m_delegate = delegate; }
    ZqButtonDelegate *zqBtnDelege() const { return m_delegate; }
    void setIsCaptureMouseEvent(bool capture) { m_capture = capture; }
    bool isCaptureMouseEvent() const { return m_capture; }

    // Column identifiers, left to right.
    static constexpr const char *kColumnIds[4] = {"tbHeardColumnImage1", "tbHeardColumn1", "tbHeardColumnImage2",
                                                  "tbHeardColumn2"};

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void tell(QMouseEvent *event, bool pressed);

    ZqButtonDelegate *m_delegate = nullptr;
    bool m_capture = false;
};
