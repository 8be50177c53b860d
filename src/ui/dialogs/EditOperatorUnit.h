#pragma once
#include "model/EntryDialogs.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class THTMLReference;

// The operator dialog: name, reference, description, template and folder of
// a new script operator. It only collects what is typed; the opener checks it
// against the reference and adds the operator.
class TfrmEditOperator : public QDialog {
    Q_OBJECT
public:
    // The folder list comes from the operators of `ref`, which outlives the
    // dialog.
    explicit TfrmEditOperator(const THTMLReference& ref, QWidget* parent = nullptr);

    // Fills the fields and the reference choice, then runs the reference
    // change so that the folder list and Ok match them.
    void SetOperator(const EntryDialogs::TNewOperator& op);
    // What the fields hold. False, leaving `op` alone, when a field holds a
    // character the reference code page lacks (Ok is disabled then).
    bool GetOperator(EntryDialogs::TNewOperator& op) const;
    // Run on Ok: false keeps the dialog open with the name selected (the
    // check has told the user why).
    void SetOkCheck(std::function<bool()> check);
    void accept() override;

    // Applies the Ok rule (on every change of the name, the template and the
    // folder, and first thing on a reference change).
    void editNameChange();
    // Applies the Ok rule and lists the folders of the chosen reference.
    void cboxLanguageChange();

private:
    const THTMLReference& ref_;
    QLineEdit* editName = nullptr;
    QComboBox* cboxLanguage = nullptr;
    QLineEdit* editDescription = nullptr;
    QLineEdit* editTemplate = nullptr;
    QComboBox* cboxFolder = nullptr;
    QLabel* lblRefused = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    std::function<bool()> okCheck_;

    std::optional<TTagType> ChosenKind() const;
};
