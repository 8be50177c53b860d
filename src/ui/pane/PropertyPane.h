#pragma once
// The property pane beside the main grid: five pages, no tabs, at most one
// shown. The window asks it which page a row shows, shows and loads that
// page on each change of selection, and has it apply its pages: the tag and
// operator pages when the selection changes and when the window closes
// (ApplyLeaving), the attribute, style and operand pages when the current
// row is stored (ApplyPosted). How a page plugs in: see PanePage.h.
#include "rows/PaneRow.h"
#include "ui/pane/PanePage.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QStackedWidget;
class TAttributePage;
class TTagPage;

enum class TPageKind { Tag, Attribute, Style, Operator, Operand };
constexpr int PageKindCount = 5;

class TPropertyPane : public QWidget {
    Q_OBJECT
public:
    explicit TPropertyPane(const TPaneContext& context, QWidget* parent = nullptr);

    // The page a row of the grid shows, or none (a section row, a kind
    // without a page, "!DOCTYPE" and "?XML"). `styleRow`: an attribute row
    // of the CSS "Properties" group.
    static std::optional<TPageKind> PageFor(const TPaneRow& row, bool styleRow);

    TPaneContext& Context() { return context_; }
    // The page of a slot. The pages are made when one is first asked for or
    // the pane is first shown, all of them at once (so that the pane is as
    // wide as its widest page from the first time it shows); until then no
    // page has anything pending.
    TPanePage* Page(TPageKind kind);
    TTagPage* TagPage();
    TAttributePage* AttributePage();
    // The page shown, or null.
    TPanePage* CurrentPage() const;

    void setVisible(bool visible) override;
    // Hides the attribute page's list of tags for many tags at once.
    void HideMultipleTags();

    // Shows the page of the kind and loads it for the row.
    void ShowPage(TPageKind kind, const TPaneRow& row);
    // Applies the changed pages that are applied on a change of selection or
    // on closing; false when one refused (the operation ends silently). A
    // page whose entry is gone is dropped instead.
    bool ApplyLeaving(const TPaneRow& row);
    // Applies the changed pages that are applied when a row is stored and
    // were loaded for that row (`row.Key`); false when one refused (the post
    // ends silently).
    bool ApplyPosted(const TPaneRow& row);
    // Drops the pending changes of the pages applied when a row is stored
    // whose row `cancelled` names (its edit or insert was taken back); the
    // page shown for the current row shows that row again.
    void DropCancelled(const std::function<bool(std::int64_t key)>& cancelled);
    // Drops the pending changes of every page loaded for the entry (it is
    // being deleted).
    void DropEntry(int kind, const std::string& name);
    // Clears every page's pending change without writing (the model was
    // reloaded under the pages).
    void DiscardChanges();

signals:
    // A page was changed by the user: the current row goes into editing.
    void Touched();

private:
    void MakePages();
    void SetPage(TPageKind kind, TPanePage* page);
    // The tag or operator the page writes to is still in the model.
    bool EntryExists(const TPanePage& page) const;

    TPaneContext context_;
    QStackedWidget* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    // All null until MakePages.
    std::array<TPanePage*, PageKindCount> pages_{};
};
