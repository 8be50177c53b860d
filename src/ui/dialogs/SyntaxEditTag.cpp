/*
 * Builds the tag dialog in code and keeps its controls in step with each other. Two slots do this:
 * editTagNameChange allows Ok for a valid name only, and rbRequiredClick allows the start-tag
 * check box only beside an optional end tag. Nothing typed is copied into members, so GetTagName
 * and GetEndTagCode read the widgets themselves. Ok passes through accept, where the opener's
 * check can still keep the dialog open.
 */
#include "ui/dialogs/SyntaxEditTag.h"

#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "model/EntryDialogs.h"
#include "platform/qt/QtText.h"
#include "ui/Commands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

using namespace EntryDialogs;

TfrmEditTag::TfrmEditTag(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    // CustomizeWindowHint switches the default title-bar buttons off, so the window has just those
    // named in the flags: a title and a close button.
    setObjectName("frmEditTag");
    setWindowTitle(ToQString(Texts::AddTagCaption));

    auto* lblTagName = new QLabel(ToQString(Texts::TagNameLabel), this);
    editTagName = new QLineEdit(this);
    editTagName->setObjectName("editTagName");
    editTagName->setProperty("helpContext", HelpContext::TagName);
    editTagName->setReadOnly(true);
    editTagName->setMaxLength(255);  // a name is a short string in the files
    lblTagName->setBuddy(editTagName);

    auto* lblStartTag = new QLabel(ToQString(Texts::StartTagLabel), this);
    chkStartOptional = new QCheckBox(ToQString(Texts::TagOptional), this);
    chkStartOptional->setObjectName("chkStartOptional");
    chkStartOptional->setProperty("helpContext", HelpContext::StartTag);

    auto* lblEndTag = new QLabel(ToQString(Texts::EndTagLabel), this);
    // The three buttons differ only in object name and caption; they share one help topic because
    // they answer one question.
    auto radio = [this](const char* name, const char* caption) {
        auto* rb = new QRadioButton(ToQString(caption), this);
        rb->setObjectName(name);
        rb->setProperty("helpContext", HelpContext::EndTag);
        return rb;
    };
    rbRequired = radio("rbRequired", Texts::TagRequired);
    rbOptional = radio("rbOptional", Texts::TagOptional);
    rbForbidden = radio("rbForbidden", Texts::TagForbidden);
    // The group makes the choices exclusive: checking one clears the other two.
    auto* endTags = new QButtonGroup(this);
    for (QRadioButton* rb : {rbRequired, rbOptional, rbForbidden})
        endTags->addButton(rb);
    // Checked before toggled is connected, so no slot runs here; the direct call at the end of the
    // constructor sets the dependent state.
    rbRequired->setChecked(true);

    const TDialogButtons okCancel = MakeDialogButtons(this);
    btnOk = okCancel.ok;
    btnCancel = okCancel.cancel;
    btnOk->setProperty("helpContext", HelpContext::Ok);
    btnCancel->setProperty("helpContext", HelpContext::Cancel);

    auto* name = new QHBoxLayout;
    name->addWidget(lblTagName);
    name->addWidget(editTagName, 1);

    auto* tags = new QGridLayout;
    tags->setHorizontalSpacing(24);
    tags->addWidget(lblStartTag, 0, 0);
    tags->addWidget(chkStartOptional, 1, 0, Qt::AlignTop);
    tags->addWidget(lblEndTag, 0, 1);
    auto* ends = new QVBoxLayout;
    for (QRadioButton* rb : {rbRequired, rbOptional, rbForbidden})
        ends->addWidget(rb);
    tags->addLayout(ends, 1, 1);
    tags->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addSpacing(6);
    layout->addLayout(tags);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for, so the minimum width of the name field also
    // decides how wide the window is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    editTagName->setMinimumWidth(220);

    setTabOrder(editTagName, chkStartOptional);
    setTabOrder(chkStartOptional, rbRequired);
    setTabOrder(rbRequired, rbOptional);
    setTabOrder(rbOptional, rbForbidden);
    setTabOrder(rbForbidden, btnOk);
    setTabOrder(btnOk, btnCancel);

    connect(editTagName, &QLineEdit::textChanged, this, &TfrmEditTag::editTagNameChange);
    // A change of choice toggles two buttons, one off and one on, so the slot runs twice. It works
    // from the present state alone, which makes the repeat harmless.
    for (QRadioButton* rb : {rbRequired, rbOptional, rbForbidden})
        connect(rb, &QRadioButton::toggled, this, &TfrmEditTag::rbRequiredClick);
    // The signals report changes only, so both slots are run once by hand to bring Ok and the
    // check box into line with the starting values.
    editTagNameChange();
    rbRequiredClick();
}

void TfrmEditTag::MakeNameEditable() {
    editTagName->setReadOnly(false);
    editTagName->setFocus();
}

// Setting the text works on a read-only field too, and emits textChanged when the text differs,
// which brings Ok up to date.
void TfrmEditTag::SetTagName(const std::string& name) {
    editTagName->setText(ToQString(name));
}

std::string TfrmEditTag::GetTagName() const {
    // A valid name is ASCII, which every code page holds.
    std::string name;
    FromQString(editTagName->text(), name);
    return name;
}

int TfrmEditTag::GetEndTagCode() const {
    // Required is what remains when neither other button is checked.
    const TEndTag endTag = rbOptional->isChecked()    ? TEndTag::Optional
                           : rbForbidden->isChecked() ? TEndTag::Forbidden
                                                      : TEndTag::Required;
    return EndTagCode(endTag, chkStartOptional->isChecked());
}

void TfrmEditTag::SetOkCheck(std::function<bool()> check) {
    // A new check replaces the earlier one, and an empty function means no check.
    okCheck_ = std::move(check);
}

void TfrmEditTag::accept() {
    // Without a check the dialog closes at once. QDialog::accept is reached only when nothing
    // refuses.
    if (okCheck_ && !okCheck_()) {
        editTagName->setFocus();
        editTagName->selectAll();
        return;
    }
    QDialog::accept();
}

void TfrmEditTag::editTagNameChange() {
    // Checked in UTF-8, where every character beyond ASCII is made of bytes
    // that are no letter or digit, so none can pass for one.
    btnOk->setEnabled(IsValidTagName(editTagName->text().toStdString()));
}

// Serves all three buttons, not just rbRequired. Clearing the box as it is disabled keeps an old
// tick from reaching GetEndTagCode with a required or forbidden end tag.
void TfrmEditTag::rbRequiredClick() {
    const bool optional = rbOptional->isChecked();
    chkStartOptional->setEnabled(optional);
    if (!optional)
        chkStartOptional->setChecked(false);
}
