#pragma once
#include "rows/OperatorPane.h"
#include "ui/pane/PanePage.h"

#include <QString>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The operator page: the name, description, template and folder of a script
// operator. Applied when the selection changes and when the window closes,
// to the operator it was loaded for.
class TOperatorPage : public TPanePage {
    Q_OBJECT
public:
    explicit TOperatorPage(TPaneContext& context, QWidget* parent = nullptr);

    void Load(const TPaneRow& row) override;
    bool Apply(const TPaneRow& row) override;
    bool AppliesOnLeave() const override { return true; }
    std::string EntryName() const override { return loaded_.Operator; }

    // What the controls show, with the operator and kind the page was
    // loaded for; false, with `foreign` the first character that the
    // reference files cannot hold, when a box holds one.
    bool Data(TOperatorPane& data, std::string& foreign) const;

private:
    QLineEdit* editName = nullptr;
    QLineEdit* editDescription = nullptr;
    QPlainTextEdit* memoTemplate = nullptr;
    QComboBox* cboxFolder = nullptr;

    // The operator and kind the page was loaded for; the controls hold the rest.
    TOperatorPane loaded_;
    // The template as the box was given it, its line breaks as the box has them.
    QString shownTemplate_;
};
