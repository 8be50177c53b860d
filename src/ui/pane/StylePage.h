#pragma once
#include "rows/StylePane.h"
#include "ui/pane/PanePage.h"

#include <string>

class QPushButton;
class TCheckList;

// The style page: the HTML tags whose style attribute takes a CSS style
// property, and the properties that are its sub-properties. Applied, after a
// confirmation, when the current row is stored.
class TStylePage : public TPanePage {
    Q_OBJECT
public:
    explicit TStylePage(TPaneContext& context, QWidget* parent = nullptr);

    void Load(const TPaneRow& row) override;
    bool Apply(const TPaneRow& row) override;
    bool AppliesOnLeave() const override { return false; }

    const std::string& Property() const { return property_; }
    TCheckList& Tags() const { return *lboxTags; }
    TCheckList& SubStyles() const { return *lboxSubStyles; }

private:
    TCheckList* lboxTags = nullptr;
    TCheckList* lboxSubStyles = nullptr;
    QPushButton* btnAutoDefine = nullptr;

    void AutoDefine();

    std::string property_;
    TStyleTagOrder tagOrder_;
    // "&Auto define" was pressed since the page was filled: the step that
    // applies it is named after it.
    bool autoDefined_ = false;
};
