#pragma once
#include "rows/AttributePane.h"
#include "ui/pane/PanePage.h"

#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TCheckList;

// The attribute page: the rules of an attribute of an HTML, WML or XML tag,
// and the list that gives the attribute to many tags at once. Applied when
// the current row is stored, for that row.
class TAttributePage : public TPanePage {
    Q_OBJECT
public:
    explicit TAttributePage(TPaneContext& context, QWidget* parent = nullptr);

    void Load(const TPaneRow& row) override;
    bool Apply(const TPaneRow& row) override;
    bool AppliesOnLeave() const override { return false; }

    const TAttributePaneData& Data() const { return data_; }
    // "Attribute is mandatory" checked and the page marked changed for the
    // new row, as "&Add Attribute" does for an XML element.
    void CheckMandatory(const TPaneRow& row);
    void Discard() override;
    // The multiple-tags list, hidden at every change of selection.
    void HideMultipleTags();
    bool MultipleTagsShown() const;
    bool MultiTagsChanged() const { return multiTagsChanged_; }
    TCheckList& MultipleTags() const { return *lboxMultipleTags; }

private:
    QCheckBox* chkMandatory = nullptr;
    QRadioButton* rbURL = nullptr;
    QCheckBox* chkLoaded = nullptr;
    QRadioButton* rbURLBase = nullptr;
    QRadioButton* rbAnchor = nullptr;
    QRadioButton* rbNone = nullptr;
    QPushButton* btnMultipleTags = nullptr;
    TCheckList* lboxMultipleTags = nullptr;

    void Show();
    void ShowEnabled();
    void ChoiceClick();
    void FillMultipleTags();

    TAttributePaneData data_;
    bool multiTagsChanged_ = false;
};
