#include "ui/QtWindows.h"

#include "platform/FileSystem.h"
#include "platform/qt/QtText.h"
#include "shell/Globals.h"
#include "shell/HelpTopics.h"
#include "shell/qt/about.h"
#include "types/PropTypeSupport.h"
#include "ui/Help.h"
#include "ui/compat/EditCompatUnit.h"
#include "ui/dialogs/ChooseItemUnit.h"
#include "ui/dialogs/EditOperatorUnit.h"
#include "ui/dialogs/InputLineUnit.h"
#include "ui/dialogs/SyntaxEditTag.h"
#include "ui/import/ImportUnit.h"
#include "ui/main/ReviewWindow.h"
#include "ui/types/TypeEditor.h"
#include "ui/types/TypeWizard.h"
#include "ui/types/TypesList.h"

#include <QApplication>
#include <QWhatsThis>

TQtWindows::TQtWindows(std::string helpFolder)
    : helpFolder_(helpFolder.empty() ? THelpTopics::DefaultFolder() : std::move(helpFolder)) {}

TQtWindows::~TQtWindows() {
    delete help_;  // it refers to the topics
}

// The window a dialog opens over. The help window, which is not modal, may be
// the active one when a command of the window under it runs; a dialog that
// belonged to it would go with it when the help is replaced. So would one
// that belonged to a popup (a pick list's completer), which goes with its
// control: the window that holds the popup's control is taken instead.
QWidget* TQtWindows::Owner() const {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    while (owner && owner->windowType() == Qt::Popup)
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    if (help_ && owner == help_)
        owner = help_->parentWidget();
    return owner;
}

void TQtWindows::About() {
    TAboutFrm about(Owner());
    about.exec();
}

void TQtWindows::PrepareDialog(QDialog& dialog) {
    InstallWhatsThis(&dialog, Topics());
    InstallDialogHelp(&dialog, *this);
}

bool TQtWindows::InputLine(const std::string& prompt, const std::string& caption, std::string& text,
                           const TNameCheck& check) {
    TfrmInputLine dialog(Owner());
    PrepareDialog(dialog);
    dialog.setWindowTitle(ToQString(caption));
    dialog.SetPrompt(prompt);
    dialog.SetText(text);
    dialog.SetOkCheck([&] {
        std::string typed;
        return !check || (dialog.GetText(typed) && check(typed));
    });
    return dialog.exec() == QDialog::Accepted && dialog.GetText(text);
}

bool TQtWindows::AddTag(std::string& name, int& endTagCode, const TNameCheck& check) {
    TfrmEditTag dialog(Owner());
    PrepareDialog(dialog);
    dialog.SetTagName(name);
    dialog.MakeNameEditable();
    dialog.SetOkCheck([&] { return !check || check(dialog.GetTagName()); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.GetTagName();
    endTagCode = dialog.GetEndTagCode();
    return true;
}

bool TQtWindows::AddOperator(const THTMLReference& ref, EntryDialogs::TNewOperator& op,
                             const TOperatorCheck& check) {
    TfrmEditOperator dialog(ref, Owner());
    PrepareDialog(dialog);
    dialog.SetOperator(op);
    dialog.SetOkCheck([&] {
        EntryDialogs::TNewOperator typed;
        return !check || (dialog.GetOperator(typed) && check(typed));
    });
    return dialog.exec() == QDialog::Accepted && dialog.GetOperator(op);
}

bool TQtWindows::ChooseItem(const TItemChoice& choice, int& chosen) {
    TfrmChooseItem dialog(choice, Owner());
    PrepareDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0)
        return false;
    chosen = dialog.Chosen();
    return true;
}

const THelpTopics& TQtWindows::Topics() {
    if (!topics_)
        topics_ = std::make_unique<THelpTopics>(THelpTopics::Load(helpFolder_));
    return *topics_;
}

void TQtWindows::Help(int topic) {
    // A modal window blocks every window but its own children, so the help
    // belongs to the window that asks for it; one asked for from elsewhere
    // replaces it.
    QWidget* owner = Owner();
    if (help_ && help_->parentWidget() != owner)
        delete help_;
    if (!help_)
        help_ = new THelpWindow(helpFolder_, Topics(), owner);
    help_->ShowTopic(topic);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

THelpWindow* TQtWindows::HelpWindow() const {
    return help_;
}

void TQtWindows::WhatsThis() {
    // The texts are set now rather than when the window was made, so that
    // controls made or given other help contexts since are covered.
    if (QWidget* window = QApplication::activeWindow())
        InstallWhatsThis(window, Topics());
    QWhatsThis::enterWhatsThisMode();
}

bool TQtWindows::Compatibility(TCompatContext& context) {
    TfrmCompatEditor editor(context, Owner());
    // The editor has its own F1 command, so it gets the what's-this texts only.
    InstallWhatsThis(&editor, Topics());
    editor.exec();
    return editor.Changed();
}

bool TQtWindows::Import(TImportContext& context) {
    TfrmImport window(context, QApplication::activeWindow());
    PrepareDialog(window);
    // Nothing to show when no source could be read (the user has been told why).
    if (!window.ReadSources())
        return false;
    window.exec();
    return window.Applied();
}

bool TQtWindows::NewType(TTypesContext& context, std::string& name) {
    TfrmTypeWizard wizard(context, Owner());
    PrepareDialog(wizard);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    name = wizard.BuiltName();
    return true;
}

bool TQtWindows::EditType(TTypesContext& context, TType& type) {
    TfrmTypeEditor editor(context, Owner());
    PrepareDialog(editor);
    editor.LoadType(type);
    editor.exec();
    return editor.Rebuilt();
}

bool TQtWindows::ReviewChanges(const std::vector<TFileReview>& reviews, TReviewPlace& chosen) {
    TfrmReviewChanges review(reviews, QApplication::activeWindow());
    PrepareDialog(review);
    if (review.exec() != QDialog::Accepted)
        return false;
    chosen = review.Chosen();
    return true;
}

void TQtWindows::ShowTypes(TTypesContext& context, const std::string& selected) {
    TfrmTypesList list(context, context.FileSystem, Owner());
    list.SelectType(selected);
    // The list has its own F1 command, so it gets the what's-this texts only.
    InstallWhatsThis(&list, Topics());
    list.exec();
}
