/*
 * Collects the fields of a new script operator and keeps Ok disabled until they are complete and
 * can be stored. Changes in the text fields and the folder run editNameChange, which decides on Ok
 * and on the refusal line; a change of the reference runs cboxLanguageChange, which does the same
 * and then refills the folder list. SetOperator and GetOperator move a whole TNewOperator in and
 * out. On Ok, accept asks the opener's check, if one is set, before the dialog closes.
 */
#include "ui/dialogs/EditOperatorUnit.h"

#include "base/Format.h"
#include "base/Kinds.h"
#include "base/Texts.h"
#include "platform/qt/QtText.h"
#include "ui/Commands.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace EntryDialogs;

TfrmEditOperator::TfrmEditOperator(const THTMLReference& ref, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ref_(ref) {
    setObjectName("frmEditOperator");
    setWindowTitle(ToQString(Texts::AddOperatorCaption));

    auto line = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(255);  // each text is a short string in the files
        return edit;
    };
    editName = line("editName");
    cboxLanguage = new QComboBox(this);
    cboxLanguage->setObjectName("cboxLanguage");
    // The items are added in the order of OperatorKinds, with nothing in between, so that
    // ChosenKind can use the item index as an index into that array.
    for (TTagType kind : OperatorKinds)
        cboxLanguage->addItem(ToQString(KindNames(kind)));
    cboxLanguage->setCurrentIndex(-1);  // no reference until the user (or the opener) picks one
    editDescription = line("editDescription");
    editTemplate = line("editTemplate");
    cboxFolder = new QComboBox(this);
    cboxFolder->setObjectName("cboxFolder");
    cboxFolder->setEditable(true);
    // A folder that is not listed may be typed; this policy keeps Enter from adding it to the
    // list.
    cboxFolder->setInsertPolicy(QComboBox::NoInsert);
    // The inner line edit exists only once the box is editable, so this has to follow setEditable.
    cboxFolder->lineEdit()->setMaxLength(255);

    lblRefused = MakeRefusedLabel(this);

    const TDialogButtons okCancel = MakeDialogButtons(this);
    btnOk = okCancel.ok;
    btnCancel = okCancel.cancel;
    btnOk->setEnabled(false);

    auto* fields = new QGridLayout;
    auto addRow = [this, fields](int row, const char* caption, QWidget* field) {
        auto* label = new QLabel(ToQString(caption), this);
        label->setBuddy(field);  // the access key of the caption goes to the field
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
    };
    addRow(0, Texts::OperatorNameLabel, editName);
    addRow(1, Texts::OperatorReferenceLabel, cboxLanguage);
    addRow(2, Texts::OperatorDescriptionLabel, editDescription);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    // The line takes grid row 3 across both columns, which is why the fields go on with row 4.
    fields->addWidget(separator, 3, 0, 1, 2);
    addRow(4, Texts::OperatorTemplateLabel, editTemplate);
    addRow(5, Texts::OperatorFolderLabel, cboxFolder);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblRefused);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setMinimumWidth(400);

    setTabOrder(editName, cboxLanguage);
    setTabOrder(cboxLanguage, editDescription);
    setTabOrder(editDescription, editTemplate);
    setTabOrder(editTemplate, cboxFolder);
    setTabOrder(cboxFolder, btnOk);
    setTabOrder(btnOk, btnCancel);

    // Connected last, because the handlers use the fields, the refusal line and Ok, all of which
    // must exist by then.
    connect(editName, &QLineEdit::textChanged, this, &TfrmEditOperator::editNameChange);
    connect(editDescription, &QLineEdit::textChanged, this, &TfrmEditOperator::editNameChange);
    connect(editTemplate, &QLineEdit::textChanged, this, &TfrmEditOperator::editNameChange);
    connect(cboxFolder, &QComboBox::editTextChanged, this, &TfrmEditOperator::editNameChange);
    connect(cboxLanguage, &QComboBox::currentIndexChanged, this,
            &TfrmEditOperator::cboxLanguageChange);
    // No signal reports the starting state, so the folder list and Ok are brought in line with it
    // by hand.
    cboxLanguageChange();
}

// Nothing is chosen at index -1, and the answer is then empty; index 0 gives OperatorKinds[0].
std::optional<TTagType> TfrmEditOperator::ChosenKind() const {
    const int index = cboxLanguage->currentIndex();
    if (index < 0 || index >= static_cast<int>(OperatorKinds.size()))
        return std::nullopt;
    return OperatorKinds[static_cast<std::size_t>(index)];
}

void TfrmEditOperator::SetOperator(const TNewOperator& op) {
    // Without the block, choosing the reference would refill the folders while half of the fields
    // still hold their former text. The call at the end does it once, with everything in place.
    const QSignalBlocker block(cboxLanguage);
    editName->setText(ToQString(op.Name));
    // Stays -1, no choice, when the operator has no kind or one that is not in OperatorKinds.
    int index = -1;
    for (std::size_t i = 0; i < OperatorKinds.size(); ++i)
        if (op.Kind == OperatorKinds[i])
            index = static_cast<int>(i);
    cboxLanguage->setCurrentIndex(index);
    editDescription->setText(ToQString(op.Description));
    editTemplate->setText(ToQString(op.Template));
    // Set before cboxLanguageChange, which carries the typed folder over the refill.
    cboxFolder->setEditText(ToQString(op.Folder));
    cboxLanguageChange();
}

bool TfrmEditOperator::GetOperator(TNewOperator& op) const {
    // Gathered in a local first: if the template cannot be converted, the caller does not end up
    // with a new name beside an old template.
    TNewOperator typed;
    typed.Kind = ChosenKind();
    if (!FromQString(editName->text(), typed.Name) ||
        !FromQString(editDescription->text(), typed.Description) ||
        !FromQString(editTemplate->text(), typed.Template) ||
        !FromQString(cboxFolder->currentText(), typed.Folder))
        return false;
    op = std::move(typed);
    return true;
}

void TfrmEditOperator::SetOkCheck(std::function<bool()> check) {
    okCheck_ = std::move(check);
}

void TfrmEditOperator::accept() {
    // Without a check Ok closes the dialog at once. After a refusal the base accept is not called,
    // so the dialog stays.
    if (okCheck_ && !okCheck_()) {
        editName->setFocus();
        editName->selectAll();
        return;
    }
    QDialog::accept();
}

void TfrmEditOperator::editNameChange() {
    // A character the reference files cannot hold keeps Ok disabled, and
    // the line under the fields tells which one it is.
    std::string foreign;
    // The fields are searched in the order shown and the first find is kept. With such a character
    // in both the description and the folder, the line names the one from the description.
    for (const QString& text : {editName->text(), editDescription->text(), editTemplate->text(),
                                cboxFolder->currentText()})
        if (foreign.empty())
            foreign = ForeignCharCode(text);
    lblRefused->setText(foreign.empty() ? QString()
                                        : ToQString(Format(Texts::CharNotInCodePage, {foreign})));
    lblRefused->setVisible(!foreign.empty());

    TNewOperator op;
    // The order matters: GetOperator fills op, and only then can OperatorComplete judge it.
    btnOk->setEnabled(foreign.empty() && GetOperator(op) && OperatorComplete(op));
}

void TfrmEditOperator::cboxLanguageChange() {
    editNameChange();
    // Refilling the list must not take away what the user typed as folder.
    const QString typed = cboxFolder->currentText();
    // Clearing the box empties its text as well, which would run the Ok rule on a blank folder. As
    // the same text is put back below, the state of Ok set above still holds.
    const QSignalBlocker block(cboxFolder);
    cboxFolder->clear();
    for (const std::string& folder : OperatorFolders(ref_, ChosenKind()))
        cboxFolder->addItem(ToQString(folder));
    // The first item added to an empty box becomes current; this undoes it, so that no folder is
    // chosen for the user.
    cboxFolder->setCurrentIndex(-1);
    cboxFolder->setEditText(typed);
}
