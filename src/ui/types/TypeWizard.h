#pragma once
#include "rows/TypeDefinition.h"

#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class TFilterGrid;
class TParamGrid;
struct TTypesContext;

// The new-type wizard: the name and description of a new type, its kind, and
// the settings of that kind, one page at a time without tabs. Finish hands
// the pages to the builder of the kind, which creates the type in the
// collection; Cancel creates nothing. The type editor is a subclass that
// shows the same pages as tabs.
class TfrmTypeWizard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTypeWizard(TTypesContext& context, QWidget* parent = nullptr);
    ~TfrmTypeWizard() override;

    // The name of the type that Finish built; empty until then.
    const std::string& BuiltName() const { return builtName_; }

    // The values of the pages as the hand-over takes them. False, leaving
    // `values` alone, when a text holds a character the code page lacks.
    bool Values(TypeDefinition::TValues& values) const;

    // What the tests read of the window.
    TypeDefinition::TPage CurrentPage() const { return currentPage_; }
    int ChosenKind() const { return chosenKind_; }
    int ChosenTextFormat() const { return chosenTextFormat_; }
    TFilterGrid& FilterGrid() const { return *gridFilters; }
    TParamGrid& ParamGrid() const { return *gridParams; }

protected:
    // Shows a page (wpNone for none, in the editor).
    virtual void ShowTab(TypeDefinition::TPage page);
    // Fills the array page's list and the Type column of the parameter grid.
    virtual void FillTypeLists();
    virtual void btnNextClick();
    virtual void lboxTypeKindsClickCheck(QListWidgetItem* item);
    // The hand-over of the pages to the builder of the chosen kind. False,
    // with the reason shown, when the type cannot be built as it stands.
    bool BuildType();
    // Stores the row being entered in the grid of the page; false when its
    // rules refuse it.
    bool StorePendingRows(TypeDefinition::TPage page);

    // The entry step of a page: sets up the page and the forward button.
    void EnterPage(TypeDefinition::TPage page);
    // After a change of a value: the rule of the page whose values decide
    // the forward button.
    virtual void Reevaluate();
    // The forward button, enabled by the rule of a page; a text the code
    // page lacks keeps it disabled.
    void SetForward(bool enabled);
    // Every change the user makes to a value; the editor records it.
    virtual void UserChanged() {}
    // Puts values into the controls of every page (the editor's loading).
    void SetValues(const TypeDefinition::TValues& values);
    // Offers these names in the array page's list and the Type column.
    void SetTypeNames(const std::vector<std::string>& names);
    // Checks one entry of a single-choice list, none for -1.
    void CheckOnly(QListWidget* list, int row);

    TTypesContext& context_;
    int chosenKind_ = -1;
    int chosenTextFormat_ = -1;
    TypeDefinition::TPage currentPage_ = TypeDefinition::wpGeneral;
    // Set by every change of the user; the editor rebuilds only when it is.
    bool TypeChanged = false;
    std::string builtName_;

    QWidget* imgWizard = nullptr;
    QTabWidget* pgcSteps = nullptr;
    std::array<QWidget*, TypeDefinition::PageCount> pages_{};
    QLabel* lblRefused = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

    // General
    QLineEdit* editTypeName = nullptr;
    QLineEdit* editDescription = nullptr;
    // Type definition
    QListWidget* lboxTypeKinds = nullptr;
    QLabel* lblKindExplanation = nullptr;
    QLabel* lblKindExample = nullptr;
    // Text
    QListWidget* lboxTextFormats = nullptr;
    QLabel* lblFormatExplanation = nullptr;
    QCheckBox* chkMaxLength = nullptr;
    QSpinBox* spinMaxLength = nullptr;
    // List
    QGroupBox* grpLists = nullptr;
    QButtonGroup* btngLists = nullptr;
    QLabel* lblValues = nullptr;
    QPlainTextEdit* memoValues = nullptr;
    QCheckBox* chkLogical = nullptr;
    QCheckBox* chkCaseSensitive = nullptr;
    QCheckBox* chkNotInList = nullptr;
    // Numeric
    QCheckBox* chkMinValue = nullptr;
    QSpinBox* spinMinValue = nullptr;
    QCheckBox* chkMaxValue = nullptr;
    QSpinBox* spinMaxValue = nullptr;
    QCheckBox* chkIntegerOnly = nullptr;
    QPlainTextEdit* memoUnits = nullptr;
    // URL
    QGroupBox* grpFilters = nullptr;
    QButtonGroup* btngFilters = nullptr;
    QLabel* lblFileFilters = nullptr;
    TFilterGrid* gridFilters = nullptr;
    QLabel* lblDefaultExt = nullptr;
    QLineEdit* editDefaultExt = nullptr;
    // Object
    QLineEdit* editObjectList = nullptr;
    // Object reference
    QLineEdit* editRefList = nullptr;
    QLabel* lblPrefix = nullptr;
    QLineEdit* editPrefix = nullptr;
    QCheckBox* chkSelfReference = nullptr;
    // Function
    QLineEdit* editFunctionName = nullptr;
    QCheckBox* chkFreeParameters = nullptr;
    QVBoxLayout* layFunctionGrid = nullptr;
    // The parameter grid of the function page, which is the member grid of
    // the compound page: it moves to the page shown.
    TParamGrid* gridParams = nullptr;
    // Array
    QComboBox* cboxElementType = nullptr;
    QCheckBox* chkAllowDuplicates = nullptr;
    QLineEdit* editArraySeparator = nullptr;
    QCheckBox* chkMinCount = nullptr;
    QSpinBox* spinMinCount = nullptr;
    QCheckBox* chkMaxCount = nullptr;
    QSpinBox* spinMaxCount = nullptr;
    QSpinBox* spinGroupSize = nullptr;
    // Compound
    QLabel* lblMembers = nullptr;
    QVBoxLayout* layCompoundGrid = nullptr;
    QCheckBox* chkShowAsSub = nullptr;
    QLabel* lblCompoundSeparator = nullptr;
    QLineEdit* editCompoundSeparator = nullptr;
    // Date and time
    QLineEdit* editFormat = nullptr;
    QLabel* lblDateFormat = nullptr;
    QLineEdit* editDateFormat = nullptr;
    QLineEdit* editTimeFormat = nullptr;

private:
    void CreatePages();
    QWidget* CreateGeneralPage();
    QWidget* CreateKindPage();
    QWidget* CreateTextPage();
    QWidget* CreateListPage();
    QWidget* CreateNumericPage();
    QWidget* CreateURLPage();
    QWidget* CreateObjectPage();
    QWidget* CreateObjectRefPage();
    QWidget* CreateFunctionPage();
    QWidget* CreateArrayPage();
    QWidget* CreateCompoundPage();
    QWidget* CreateDateTimePage();
    void ConnectChanges();

    void btnPreviousClick();
    void lboxTypeKindsSelect();
    void lboxTextFormatsClickCheck(QListWidgetItem* item);
    void lboxTextFormatsSelect();
    void EvaluateNames();
    void EvaluateFunction(bool trimName);
    // The texts of the fields: a character the code page lacks is named
    // under the pages.
    void CheckTexts();

    std::string foreign_;
    bool forwardByRule_ = false;
    // While the window itself sets check boxes of its lists.
    bool settingChecks_ = false;
};
