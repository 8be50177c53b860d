/*
 * Shows one script operator in four boxes and writes it back. Load keeps what it read in loaded_,
 * Data lays the boxes' text over a copy of that, and Apply stores the result as one undo step,
 * then tells the listeners. Text that cannot be converted, or a refusal by the model, makes Apply
 * return false with the page still marked changed.
 */
#include "ui/pane/OperatorPage.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <utility>
#include <vector>

TOperatorPage::TOperatorPage(TPaneContext& context, QWidget* parent) : TPanePage(context, parent) {
    setObjectName(QStringLiteral("pageOperator"));
    SetHeader(ToQString(Texts::OperatorPageHeader));
    editName = new QLineEdit(this);
    editName->setObjectName(QStringLiteral("editOperatorName"));
    editDescription = new QLineEdit(this);
    editDescription->setObjectName(QStringLiteral("editOperatorDescription"));
    memoTemplate = new QPlainTextEdit(this);
    memoTemplate->setObjectName(QStringLiteral("memoTemplate"));
    memoTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoTemplate->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoTemplate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cboxFolder = new QComboBox(this);
    cboxFolder->setObjectName(QStringLiteral("cboxFolder"));
    cboxFolder->setEditable(true);
    // Otherwise pressing Enter would add the typed folder to the drop-down list.
    cboxFolder->setInsertPolicy(QComboBox::NoInsert);

    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(ToQString(Texts::OperatorPageName), editName);
    form->addRow(ToQString(Texts::OperatorPageDescription), editDescription);
    form->addRow(ToQString(Texts::OperatorPageTemplate), memoTemplate);
    form->addRow(ToQString(Texts::OperatorPageFolder), cboxFolder);
    Body()->addLayout(form, 1);

    // Every box marks the page changed, so that what the user typed in any
    // of them is written when the selection moves on.
    auto changed = [this] { SetChanged(true); };
    connect(editName, &QLineEdit::textChanged, this, changed);
    connect(editDescription, &QLineEdit::textChanged, this, changed);
    connect(memoTemplate, &QPlainTextEdit::textChanged, this, changed);
    connect(cboxFolder, &QComboBox::editTextChanged, this, changed);
}

void TOperatorPage::Load(const TPaneRow& row) {
    loaded_ = LoadOperatorPane(Context().Ref, row.Tag, static_cast<TTagType>(row.Kind));
    editName->setText(ToQString(loaded_.Name));
    editDescription->setText(ToQString(loaded_.Description));
    // A long description shows from its beginning.
    editDescription->setCursorPosition(0);
    // The files break a template's lines with "\r\n", the box with "\n".
    shownTemplate_ =
        ToQString(loaded_.Template).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memoTemplate->setPlainText(shownTemplate_);
    cboxFolder->clear();
    for (const std::string& folder : loaded_.Folders)
        cboxFolder->addItem(ToQString(folder));
    // Set after the items, because adding the first item to an empty box makes it the current one
    // and its text would show instead.
    cboxFolder->setEditText(ToQString(loaded_.Folder));
    // Has to come last: textChanged and editTextChanged fire for text set by the program too, so
    // filling the boxes has just marked the page changed.
    SetChanged(false);
}

bool TOperatorPage::Data(TOperatorPane& data, std::string& foreign) const {
    // Starting from the loaded record keeps the fields that no box shows, such as Kind and the
    // operator's present name.
    data = loaded_;
    std::vector<std::pair<QString, std::string*>> boxes = {
        {editName->text(), &data.Name},
        {editDescription->text(), &data.Description},
        {cboxFolder->currentText(), &data.Folder},
    };
    // A template left as it was keeps its very bytes, whatever its line breaks.
    const QString shown = memoTemplate->toPlainText();
    // A template "a\r\nb" is shown as "a\nb". Left alone, it is not in the list and data keeps the
    // loaded bytes; edited to "a\nc", it is stored as "a\r\nc".
    if (shown != shownTemplate_)
        boxes.emplace_back(QString(shown).replace(QStringLiteral("\n"), QStringLiteral("\r\n")),
                           &data.Template);
    // Stops at the first box that fails, in the order name, description, folder, template. The
    // boxes before it are already written to data, so after false data is only partly filled and
    // not to be stored.
    for (const auto& [text, target] : boxes)
        if (!FromQString(text, *target)) {
            foreign = ForeignCharCode(text);
            return false;
        }
    return true;
}

bool TOperatorPage::Apply(const TPaneRow&) {
    // A page never filled stands for no operator.
    if (loaded_.Operator.empty()) {
        SetChanged(false);
        return true;
    }
    TOperatorPane data;
    std::string foreign;
    // Refused like a Cancel: the page keeps what was typed, to be mended.
    if (!Data(data, foreign)) {
        Context().Messages.Error(Format(Texts::CharNotInCodePage, {foreign}));
        return false;
    }
    const std::string newName = data.FullName();
    // A rename touches two entries, the old name and the new; renaming "x" to "y" needs the images
    // of both for undo to bring "x" back and take "y" away. With the name unchanged both units are
    // the same entry.
    const TUndoScope step(
        Context().Steps,
        Format(newName != data.Operator ? Texts::StepRename : Texts::StepChange,
               {Texts::StepNounOperator, data.Operator}),
        {TUndoUnit::Entry(data.Kind, data.Operator), TUndoUnit::Entry(data.Kind, newName)});
    const TPaneApply result = ApplyOperatorPane(Context().Ref, data, Context().Messages);
    // The page stays marked changed and neither callback runs.
    if (result == TPaneApply::Refused)
        return false;
    // Has to run before the assignment below, while loaded_.Operator still holds the name from
    // before the change.
    if (Context().Changed)
        Context().Changed(TModelChange::Entry(data.Kind, loaded_.Operator, data.Operator));
    // The next Data copies this name, and the next undo step is opened under it; the old name
    // would no longer fit after a rename.
    loaded_.Operator = data.Operator;
    SetChanged(false);
    // Only a rename asks for the grid to be rebuilt; other edits are reported through Changed
    // alone.
    if (result == TPaneApply::Renamed && Context().FillGrid)
        Context().FillGrid();
    return true;
}
