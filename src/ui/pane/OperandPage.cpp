/*
 * Shows one operand in a check box and three edit boxes and moves it to and from the reference
 * through LoadOperandPane and ApplyOperandPane. Load fills the controls, an edit in one of them
 * sets the changed flag, and Apply gathers them with Data before handing them on. The page keeps
 * no copy of the operand, so an edit not yet applied lives in the controls alone. The row passed
 * to Apply decides which operand is written.
 */
#include "ui/pane/OperandPage.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

TOperandPage::TOperandPage(TPaneContext& context, QWidget* parent) : TPanePage(context, parent) {
    setObjectName(QStringLiteral("pageOperand"));
    SetHeader(ToQString(Texts::OperandPageHeader));
    chkOptional = new QCheckBox(ToQString(Texts::OperandPageOptional), this);
    chkOptional->setObjectName(QStringLiteral("chkOptional"));
    auto oneCharacter = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // The limit holds for setText as well as for typing, so Data never gets more than one
        // character from these boxes.
        edit->setMaxLength(1);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
        return edit;
    };
    editPrefix = oneCharacter("editPrefix");
    editSuffix = oneCharacter("editSuffix");
    lblPrefix = new QLabel(ToQString(Texts::OperandPagePrefix), this);
    lblPrefix->setBuddy(editPrefix);
    lblSuffix = new QLabel(ToQString(Texts::OperandPageSuffix), this);
    lblSuffix->setBuddy(editSuffix);
    auto* lblDescription = new QLabel(ToQString(Texts::OperandPageDescription), this);
    editDescription = new QLineEdit(this);
    editDescription->setObjectName(QStringLiteral("editOperandDescription"));
    lblDescription->setBuddy(editDescription);

    auto* affixes = new QGridLayout;
    affixes->addWidget(lblPrefix, 0, 0);
    affixes->addWidget(editPrefix, 0, 1);
    affixes->addWidget(lblSuffix, 1, 0);
    affixes->addWidget(editSuffix, 1, 1);
    affixes->setColumnStretch(2, 1);
    QVBoxLayout* body = Body();
    body->addWidget(chkOptional);
    body->addLayout(affixes);
    body->addWidget(lblDescription);
    body->addWidget(editDescription);
    body->addStretch(1);

    connect(chkOptional, &QCheckBox::toggled, this, [this] {
        ShowEnabled();
        SetChanged(true);
    });
    auto changed = [this] { SetChanged(true); };
    for (QLineEdit* edit : {editPrefix, editSuffix, editDescription})
        connect(edit, &QLineEdit::textChanged, this, changed);
    // A new check box starts unchecked and has sent no toggled signal yet, so the affix controls
    // must be brought into line with it here.
    ShowEnabled();
}

void TOperandPage::ShowEnabled() {
    const bool optional = chkOptional->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblPrefix), static_cast<QWidget*>(editPrefix),
                       static_cast<QWidget*>(lblSuffix), static_cast<QWidget*>(editSuffix)})
        w->setEnabled(optional);
}

void TOperandPage::Load(const TPaneRow& row) {
    const TOperandPane pane =
        LoadOperandPane(Context().Ref, row.Tag, row.Attr, static_cast<TTagType>(row.Kind));
    chkOptional->setChecked(pane.Optional);
    editPrefix->setText(ToQString(pane.Prefix));
    editSuffix->setText(ToQString(pane.Suffix));
    editDescription->setText(ToQString(pane.Description));
    // A long description shows from its beginning.
    editDescription->setCursorPosition(0);
    // The box may have been checked already, which sends no signal.
    ShowEnabled();
    // Has to come last: setChecked and setText above fire the handlers connected in the
    // constructor, which mark the page as changed.
    SetChanged(false);
}

// Converts the boxes in order and stops at the first that fails, so after false `data` may be only
// partly filled. The affixes are read even when the check box is off: with "[" typed as prefix and
// the box then cleared, Optional is false and Prefix is still "[".
bool TOperandPage::Data(TOperandPane& data, std::string& foreign) const {
    data.Optional = chkOptional->isChecked();
    const std::pair<QString, std::string*> boxes[] = {
        {editPrefix->text(), &data.Prefix},
        {editSuffix->text(), &data.Suffix},
        {editDescription->text(), &data.Description},
    };
    for (const auto& [text, target] : boxes)
        if (!FromQString(text, *target)) {
            foreign = ForeignCharCode(text);
            return false;
        }
    return true;
}

bool TOperandPage::Apply(const TPaneRow& row) {
    TOperandPane data;
    std::string foreign;
    // The row is not stored then: the page keeps what was typed, to be mended.
    if (!Data(data, foreign)) {
        Context().Messages.Error(Format(Texts::CharNotInCodePage, {foreign}));
        return false;
    }
    // On a refusal here, as on the one above, the changed flag stays set, so the edit remains
    // pending and "Reset" stays enabled.
    if (!ApplyOperandPane(Context().Ref, row.Tag, row.Attr, static_cast<TTagType>(row.Kind), data,
                          Context().Messages))
        return false;
    SetChanged(false);
    return true;
}
