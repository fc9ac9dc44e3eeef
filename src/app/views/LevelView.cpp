// The fields keep the kit's limits while typing (digits only, at most 8200); the rule that turns
// a number into a code runs only on commit, so "1" on the way to "1234" is never cut to 100.
#include "LevelView.h"

#include "LevelEditController.h"
#include "LevelViewsLayout.h"
#include "OstrixActionViews.h"
#include "OstrixGlobals.h"
#include "TooltipManager.h"
#include "ZqNumberTextField.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>

namespace {

// Falls back to the English key when there is no tooltip table or it has no entry.
QString text(const QString &english)
{
    const QString shown = sysTooltip ? sysTooltip->getTooltip(english) : QString();
    return shown.isEmpty() ? english : shown;
}

} // namespace

LevelView::LevelView(int levelIndex) : m_levelIndex(levelIndex) {}

LevelView::~LevelView() = default;

// The limits 8200 and 100 are the code range 164 to 2 times 50. The event filter lets a click or
// focus in the field choose the level, and editingFinished, sent on Enter and on loss of focus,
// commits the text.
ZqNumberTextField *LevelView::addField(const QRect &frame, const QString &name)
{
    ZqNumberTextField *field = OstrixAction::AddNumTextField(frame, this, 8200, 100, 4, false);
    // Edits are taken on commit only.
    field->setNumTextChangeAction({});
    field->setAlignment(Qt::AlignCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(14);
    field->setFont(arial);
    field->setAccessibleName(name);
    field->installEventFilter(this);
    connect(field, &QLineEdit::editingFinished, this, [this, field] { onNumTextChange(field); });
    return field;
}

// Other types are ignored and leave the view as it was. The old fields are deleted at once, so
// this must not be called from a signal of one of them. The values survive because they are kept
// as codes in the members: code 24 comes back as 1200 in the new field.
void LevelView::setShowType(int showType)
{
    if (showType != 1 && showType != 2)
        return;
    m_showType = showType;
    delete m_dpiEdt;
    delete m_dpiXEdt;
    delete m_dpiYEdt;
    m_dpiEdt = m_dpiXEdt = m_dpiYEdt = nullptr;
    const QString level = text(QStringLiteral("Sensitivity level")) + QLatin1Char(' ') + QString::number(m_levelIndex);
    if (showType == 1) {
        m_dpiEdt = addField(OstrixLayout::kLevelSingleField, level);
        m_dpiEdt->setIntValue(m_dpiValue * 50);
    } else {
        m_dpiXEdt = addField(OstrixLayout::kLevelXField, level + QStringLiteral(", X"));
        m_dpiYEdt = addField(OstrixLayout::kLevelYField, level + QStringLiteral(", Y"));
        m_dpiXEdt->setIntValue(m_dpiXValue * 50);
        m_dpiYEdt->setIntValue(m_dpiYValue * 50);
    }
    const QString picture = QString::fromLatin1(OstrixLayout::kLevelViewPicture).arg(m_levelIndex).arg(showType);
    m_normalImg = OstrixAction::imageNamed(picture + QStringLiteral("_Normal.png"));
    m_activeImg = OstrixAction::imageNamed(picture + QStringLiteral("_Down.png"));
    setAccessibleName(level);
    // A fresh view already counts as inactive, so without this reset setIsActive(false) would
    // return early and the new picture would not be set.
    m_activeKnown = false;
    setIsActive(false);
}

ZqNumberTextField *LevelView::firstField() const { return m_showType == 2 ? m_dpiXEdt : m_dpiEdt; }

// m_isActive is changed before the focus moves, so the FocusIn that setFocus causes finds the
// level active in eventFilter and does not choose it a second time.
void LevelView::setIsActive(bool active)
{
    if (m_activeKnown && active == m_isActive)
        return;
    m_activeKnown = true;
    m_isActive = active;
    setBgImage(active ? m_activeImg : m_normalImg);
    if (active) {
        // Focus already in one of the fields stays there; otherwise a click into the Y field would
        // be thrown back to X. A hidden level does not take the focus.
        const bool fieldHasFocus = (m_dpiEdt && m_dpiEdt->hasFocus()) || (m_dpiXEdt && m_dpiXEdt->hasFocus())
                                   || (m_dpiYEdt && m_dpiYEdt->hasFocus());
        if (ZqNumberTextField *field = firstField(); field && isVisible() && !fieldHasFocus) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
        return;
    }
    // An unfinished edit counts before the level lets go.
    for (ZqNumberTextField *field : {m_dpiEdt, m_dpiXEdt, m_dpiYEdt}) {
        if (field && field->hasFocus())
            onNumTextChange(field);
    }
}

// The field is rewritten even when the code is unchanged, so typed text is replaced by the value
// really held: code 25 shows 1250.
void LevelView::setDpiValue(int code)
{
    m_dpiValue = LevelEditController::clampCode(code);
    if (m_dpiEdt)
        m_dpiEdt->setIntValue(m_dpiValue * 50);
}

void LevelView::setDpiXValue(int code)
{
    m_dpiXValue = LevelEditController::clampCode(code);
    if (m_dpiXEdt)
        m_dpiXEdt->setIntValue(m_dpiXValue * 50);
}

void LevelView::setDpiYValue(int code)
{
    m_dpiYValue = LevelEditController::clampCode(code);
    if (m_dpiYEdt)
        m_dpiYEdt->setIntValue(m_dpiYValue * 50);
}

void LevelView::onNumTextChange(ZqNumberTextField *sender)
{
    if (sender == nullptr)
        return;
    bool ok = false;
    // Text that is no number, such as an empty field, goes into the value rule as 0.
    const long long typed = sender->text().toLongLong(&ok);
    const int code = LevelEditController::codeOfTypedDpi(ok ? typed : 0);
    int type = 0;
    // The value is stored before the delegate is told, because the delegate reads it back through
    // dpiValue(), dpiXValue() or dpiYValue(). A sender that is none of the current fields changes
    // nothing and is not reported.
    if (sender == m_dpiEdt) {
        setDpiValue(code);
    } else if (sender == m_dpiXEdt) {
        setDpiXValue(code);
        type = 1;
    } else if (sender == m_dpiYEdt) {
        setDpiYValue(code);
        type = 2;
    } else {
        return;
    }
    if (m_levelDelegate)
        m_levelDelegate->onDpiChange(this, type);
}

// The delegate hears first, so it can make the previous level let go and commit its edit. If it
// has already activated this level, the call below finds nothing to do.
void LevelView::mouseDownTextFieldClicked()
{
    if (m_levelDelegate)
        m_levelDelegate->onLevelChange(this);
    setIsActive(true);
}

void LevelView::mouseReleaseEvent(QMouseEvent *event)
{
    BrafoImageView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        mouseDownTextFieldClicked();
}

// The event is not swallowed: it goes on to the field after the level has been chosen, so the
// click still places the cursor.
bool LevelView::eventFilter(QObject *watched, QEvent *event)
{
    // A click into a field, or the keyboard moving into it, chooses this level first, so what is
    // typed lands in the level being edited.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) && !m_isActive
        && (watched == m_dpiEdt || watched == m_dpiXEdt || watched == m_dpiYEdt))
        mouseDownTextFieldClicked();
    return BrafoImageView::eventFilter(watched, event);
}
