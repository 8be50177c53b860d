#pragma once
#include "ui/types/TypeWizard.h"

class QLineEdit;
class QListWidget;
class TType;

// The "Properties" of an existing type: the wizard's pages as tabs, the kind
// page of the type's kind among them, and the types that depend on it. The
// name and description are shown, not changed. Ok rebuilds the type from the
// pages under its name, replacing it everywhere, but only when the user
// changed something; Cancel leaves it as it was.
class TfrmTypeEditor : public TfrmTypeWizard {
    Q_OBJECT
public:
    explicit TfrmTypeEditor(TTypesContext& context, QWidget* parent = nullptr);

    // Shows the type; called once, before the window is shown. The window
    // keeps the type until Ok rebuilds it, when it is freed.
    void LoadType(TType& type);

    // Whether Ok rebuilt the type; read once the window has closed.
    bool Rebuilt() const { return rebuilt_; }

    // What the tests read of the window.
    TypeDefinition::TPage KindPage() const { return kindPage_; }
    bool Changed() const { return TypeChanged; }

protected:
    void ShowTab(TypeDefinition::TPage page) override;
    void FillTypeLists() override;
    void btnNextClick() override;
    void lboxTypeKindsClickCheck(QListWidgetItem* item) override;
    void UserChanged() override { TypeChanged = true; }
    void Reevaluate() override;

private:
    void tabStep2Show();

    TypeDefinition::TPage kindPage_ = TypeDefinition::wpNone;
    TType* EditedType = nullptr;
    bool rebuilt_ = false;

    QLineEdit* editShownName = nullptr;
    QLineEdit* editShownDescription = nullptr;
    QWidget* tabDependent = nullptr;
    QListWidget* lboxDependent = nullptr;
};
