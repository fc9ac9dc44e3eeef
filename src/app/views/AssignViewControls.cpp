/*
 * Turns the entries of an assignment view's layout table into kit widgets placed in that view. The
 * overloads that take a name look the entry up in the layout and pass it to the overload that does
 * the building. Tooltips and accessible names both go through tooltip(), so what is shown and what
 * is read aloud stay in step.
 */
#include "AssignViewControls.h"

#include "AssignText.h"
#include "BrafoImageView.h"
#include "OstrixActionMenus.h"
#include "OstrixActionViews.h"
#include "ZqButton.h"
#include "ZqNumberTextField.h"
#include "ZqTextField.h"

#include <QFont>

namespace AssignViewControls {

using OstrixLayout::AssignKind;

// A null key gives an empty text without a lookup. ApplicationChooser also uses this for its
// button captions, not just for tooltips.
QString tooltip(const char *key)
{
    return key == nullptr ? QString() : AssignText::localized(key);
}

namespace {

// Screen readers read the tooltip, else the words drawn for the control.
QString accessibleName(const OstrixLayout::AssignControl &control)
{
    const QString text = tooltip(control.tooltipKey);
    if (!text.isEmpty())
        return text;
    // The table's own name is the last resort, so a control with neither tooltip nor caption still
    // has something to announce.
    return control.caption ? QString::fromUtf8(control.caption) : QString::fromLatin1(control.name);
}

} // namespace

ZqButton *addButton(BrafoImageView *view, const OstrixLayout::AssignControl &control)
{
    // Here topLeft() yields a whole rectangle, not a point: the frame in Qt's top-left origin.
    const QRect frame = control.frame.topLeft();
    const bool box = control.kind == AssignKind::CheckBox || control.kind == AssignKind::RadioBox;
    ZqButton *button = box ? OstrixAction::AddCheckBox(frame, {}, {}, view) : OstrixAction::AddButton(frame, {}, {}, view);
    button->setTag(control.tag);
    button->setObjectName(QString::fromLatin1(control.name));
    if (control.kind == AssignKind::OwnImageButton)
        OstrixAction::setBtnNoanomaly(button, QString::fromLatin1(control.image), view);
    if (control.kind == AssignKind::PopUpButton)
        styleListButton(button);
    button->setToolTip(tooltip(control.tooltipKey));
    button->setAccessibleName(accessibleName(control));
    // Makes the button reachable by Tab as well as by click.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

ZqTextField *addLabel(BrafoImageView *view, const OstrixLayout::AssignControl &control)
{
    ZqTextField *label = OstrixAction::AddLabTextField(control.frame.topLeft(), view);
    label->setObjectName(QString::fromLatin1(control.name));
    label->setAccessibleName(accessibleName(control));
    label->setTextColor(QColor(226, 226, 230));
    label->setAlignment(Qt::AlignCenter);
    QFont font;
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

ZqNumberTextField *addNumberField(BrafoImageView *view, const OstrixLayout::AssignControl &control)
{
    ZqNumberTextField *field = OstrixAction::AddNumTextField(control.frame.topLeft(), view, 9999, 0, 4, false);
    field->setObjectName(QString::fromLatin1(control.name));
    field->setAccessibleName(accessibleName(control));
    return field;
}

ZqButton *addButton(BrafoImageView *view, const OstrixLayout::AssignViewLayout &layout, const char *name)
{
    // The lookup's result is dereferenced at once, so the name must be in the layout; the same
    // holds for the addLabel() overload below.
    return addButton(view, *layout.control(QString::fromLatin1(name)));
}

ZqTextField *addLabel(BrafoImageView *view, const OstrixLayout::AssignViewLayout &layout, const char *name)
{
    return addLabel(view, *layout.control(QString::fromLatin1(name)));
}

QRect frameOf(const OstrixLayout::AssignViewLayout &layout, const char *name)
{
    const OstrixLayout::AssignControl *control = layout.control(QString::fromLatin1(name));
    // Unlike the builders, this accepts a name the layout lacks and answers with an empty
    // rectangle, which callers can test with isEmpty().
    return control ? control->frame.topLeft() : QRect();
}

// addButton() applies this to pop-up entries by itself; call it directly only for list buttons
// made in another way.
void styleListButton(ZqButton *button)
{
    OstrixAction::setBtnAtr(button);
    button->setLeftPad(8);
    button->setRightPad(28);
}

} // namespace AssignViewControls
