#pragma once
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The tag dialog: the name of a new HTML tag and whether its start and end
// tags are required, optional or forbidden. It only collects and checks what
// is typed; the opener checks the name against the reference.
class TfrmEditTag : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditTag(QWidget* parent = nullptr);

    // The name field opens read-only; the opener makes it editable.
    void MakeNameEditable();
    void SetTagName(const std::string& name);
    // The name as typed; always ASCII while Ok is enabled.
    std::string GetTagName() const;
    // The start/end-tag code of the choices (EntryDialogs::EndTagCode).
    int GetEndTagCode() const;
    // Run on Ok: false keeps the dialog open with the name selected (the
    // check has told the user why).
    void SetOkCheck(std::function<bool()> check);
    void accept() override;

private:
    QLineEdit* editTagName = nullptr;
    QCheckBox* chkStartOptional = nullptr;
    QRadioButton* rbRequired = nullptr;
    QRadioButton* rbOptional = nullptr;
    QRadioButton* rbForbidden = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    std::function<bool()> okCheck_;

    void editTagNameChange();
    void rbRequiredClick();
};
