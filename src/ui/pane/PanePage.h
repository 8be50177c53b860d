#pragma once
// The pages of the property pane beside the main grid, and what they share.
//
// How a page plugs in:
//  - It derives from TPanePage, is made with the pane's TPaneContext and is
//    put into its slot by TPropertyPane::MakePages (one slot per
//    TPageKind). The page's controls go into Body(); the base gives it the
//    bold header (SetHeader) and "Reset".
//  - Load(row) fills the page from the model for a grid row. The pane calls
//    it with Context().Loading set, so control signals fired by the filling
//    only set the changed flag; Load ends with SetChanged(false).
//  - Every control the user changes calls SetChanged(true): that enables
//    "Reset" and, unless the pane is loading, emits Touched, which the window
//    answers by putting the grid's current row into editing, so that leaving
//    the row stores it.
//  - Apply(row) writes the page into the model and returns false to refuse:
//    a refusal ends, silently, whatever caused the apply (the selection
//    change, the closing, the storing of the row). It clears the changed
//    flag when it wrote.
//  - AppliesOnLeave() tells when the pane applies a changed page: true (the
//    tag and operator pages) when the selection changes and when the window
//    closes, for what the page was loaded for (the page remembers it; `row`
//    is then the new selection and is not to be written to); false (the
//    attribute, style and operand pages) when the current row is stored,
//    for that row (`row` holds its stored values).
//  - A pending change belongs to the row the page was loaded (or marked)
//    for, LoadedRow(): a page applied when a row is stored applies only
//    when that very row is stored, and a page applied on leaving writes
//    nothing once its entry is gone. Taking the row's edit back drops the
//    change of a page applied with the row; deleting the entry or reloading
//    the model drops any (Discard). It is never written into another row.
//  - "Reset" reloads the page for the grid's current row (the pane does it).
//  - A page works on Context().Ref (its rules are Ref.Syntax, which a full
//    reload replaces: never keep it) and asks through Context().Messages.
//    The model work itself is Qt-free and lives in rows/ (TagPane,
//    AttributePane, StylePane, OperatorPane, OperandPane); the page moves
//    values between its controls and those operations.
#include "rows/ModelChange.h"
#include "rows/PaneRow.h"
#include "rows/TagPane.h"
#include "rows/UndoImage.h"

#include <QWidget>
#include <functional>

class IMessages;
class QLabel;
class QPushButton;
class QVBoxLayout;
class THTMLReference;

// What the pages of one pane share. Owned by the pane; outlives its pages.
struct TPaneContext {
    THTMLReference& Ref;
    IMessages& Messages;
    // The structural tags of each kind with tag rules; the tag page keeps
    // them up to date.
    TStructuralTags& StructuralTags;
    // Rebuilds the grid's rows (after a rename or a change of many tags).
    // The rebuild reselects the row and so loads the pane's page again.
    std::function<void()> FillGrid;
    // The grid's current row as it is now (being edited, perhaps): "Reset"
    // reloads a page for it.
    std::function<TPaneRow()> CurrentRow;
    // True while a page is being filled.
    bool Loading = false;
    // Told what a page applied when it is not told with the stored row:
    // the tag and operator pages (renames and rules), and the attribute
    // page defining an attribute for many tags at once.
    std::function<void(const TModelChange&)> Changed{};
    // Where what a page applies is recorded as a step of the history: the
    // pages applied on leaving a row as steps of their own, the others
    // within the step of the stored row.
    IUndoSteps* Steps = nullptr;
};

// Sets Loading for its lifetime (nested scopes keep it set).
class TPaneLoading {
public:
    explicit TPaneLoading(TPaneContext& context) : context_(context), was_(context.Loading) {
        context_.Loading = true;
    }
    ~TPaneLoading() { context_.Loading = was_; }
    TPaneLoading(const TPaneLoading&) = delete;
    TPaneLoading& operator=(const TPaneLoading&) = delete;

private:
    TPaneContext& context_;
    bool was_;
};

class TPanePage : public QWidget {
    Q_OBJECT
public:
    TPanePage(TPaneContext& context, QWidget* parent = nullptr);

    virtual void Load(const TPaneRow& row) = 0;
    virtual bool Apply(const TPaneRow& row) = 0;
    virtual bool AppliesOnLeave() const = 0;

    bool Changed() const { return changed_; }
    // The changed flag; see above.
    void SetChanged(bool changed);
    // Clears the pending change without writing it.
    virtual void Discard() { SetChanged(false); }
    const TPaneRow& LoadedRow() const { return loadedRow_; }
    void SetLoadedRow(const TPaneRow& row) { loadedRow_ = row; }
    // The tag or operator the page writes to; a page that renames it
    // follows the new name.
    virtual std::string EntryName() const { return loadedRow_.Tag; }
    TPaneContext& Context() const { return context_; }
    QString Header() const;

signals:
    // The page was changed by the user: the current row goes into editing.
    void Touched();
    // "Reset" was pressed.
    void ResetRequested();

protected:
    // Where a page puts its controls, between the header and "Reset".
    QVBoxLayout* Body() const { return body_; }
    void SetHeader(const QString& text);

private:
    TPaneContext& context_;
    QLabel* lblHeader = nullptr;
    QPushButton* btnReset = nullptr;
    QVBoxLayout* body_ = nullptr;
    bool changed_ = false;
    TPaneRow loadedRow_;
};
