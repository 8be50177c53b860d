#pragma once
#include "rows/TagPane.h"
#include "ui/pane/PanePage.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The tag page: the name, start and end tag, compatibility, structure and
// the embracing and equivalent tags of a tag of HTML, WML or XML. Applied
// when the selection changes and when the window closes, to the tag it was
// loaded for.
class TTagPage : public TPanePage {
    Q_OBJECT
public:
    explicit TTagPage(TPaneContext& context, QWidget* parent = nullptr);

    void Load(const TPaneRow& row) override;
    bool Apply(const TPaneRow& row) override;
    bool AppliesOnLeave() const override { return true; }
    std::string EntryName() const override { return tag_; }

    // What the controls show, and the tag and kind the page was loaded for.
    const TTagPaneData& Data() const { return data_; }
    const std::string& LoadedTag() const { return tag_; }

private:
    QLineEdit* editName = nullptr;
    QLabel* lblStartTag = nullptr;
    QCheckBox* chkStartOptional = nullptr;
    QLabel* lblEndTag = nullptr;
    QRadioButton* rbRequired = nullptr;
    QRadioButton* rbOptional = nullptr;
    QRadioButton* rbForbidden = nullptr;
    QCheckBox* chkEmptyTag = nullptr;
    QLabel* lblCompat = nullptr;
    QComboBox* cboxCompat = nullptr;
    QCheckBox* chkStructural = nullptr;
    QLabel* lblStructural = nullptr;
    QCheckBox* chkDontInterpret = nullptr;
    QListWidget* lboxAllStructural = nullptr;
    QListWidget* lboxEmbracing = nullptr;
    QListWidget* lboxEquivalent = nullptr;
    QLabel* lblEquivalent = nullptr;
    QPushButton* btnAddEmbracing = nullptr;
    QPushButton* btnRemoveEmbracing = nullptr;
    QPushButton* btnAddEquivalent = nullptr;
    QPushButton* btnRemoveEquivalent = nullptr;

    // Shows data_ in the controls.
    void Show();
    void ShowEnabled();
    void MarkChanged();
    void EndTagClick(TEndTagChoice choice);
    void MoveIn(std::vector<std::string>& target);
    void MoveOut(std::vector<std::string>& source, QListWidget* list);

    TTagPaneData data_;
    std::vector<std::string> shownStructural_;  // what "All structural tags:" lists
    std::string tag_;
    TTagType kind_ = ttHTML;
    // While the controls are being set from data_, their signals are not
    // the user's.
    bool showing_ = false;
};
