#pragma once
#include "rows/OperandPane.h"
#include "ui/pane/PanePage.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

// The operand page: whether an operand of a script operator is optional,
// the characters around it when it is, and its description. Applied when
// the current row is stored, for that row.
class TOperandPage : public TPanePage {
    Q_OBJECT
public:
    explicit TOperandPage(TPaneContext& context, QWidget* parent = nullptr);

    void Load(const TPaneRow& row) override;
    bool Apply(const TPaneRow& row) override;
    bool AppliesOnLeave() const override { return false; }

    // What the controls show; false, with `foreign` the first character
    // that the reference files cannot hold, when a box holds one.
    bool Data(TOperandPane& data, std::string& foreign) const;

private:
    QCheckBox* chkOptional = nullptr;
    QLabel* lblPrefix = nullptr;
    QLineEdit* editPrefix = nullptr;
    QLabel* lblSuffix = nullptr;
    QLineEdit* editSuffix = nullptr;
    QLineEdit* editDescription = nullptr;

    void ShowEnabled();
};
