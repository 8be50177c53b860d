#include "ui/pane/PropertyPane.h"

#include "base/Kinds.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "platform/qt/QtText.h"
#include "ui/pane/AttributePage.h"
#include "ui/pane/OperandPage.h"
#include "ui/pane/OperatorPage.h"
#include "ui/pane/StylePage.h"
#include "ui/pane/TagPage.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <string_view>

TPropertyPane::TPropertyPane(const TPaneContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("pnlProperties"));
    stack_ = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);

    // Shown for a page whose slot is still empty.
    auto* pending = new QLabel(ToQString(Texts::NotAvailableYet));
    pending->setAlignment(Qt::AlignCenter);
    pending->setWordWrap(true);
    empty_ = pending;
    stack_->addWidget(empty_);
}

// The pane is hidden until the user asks for it, and its pages cost more to
// make than the rest of the main window.
void TPropertyPane::MakePages() {
    if (pages_[0] != nullptr)
        return;
    // One page per slot, in the order of TPageKind.
    SetPage(TPageKind::Tag, new TTagPage(context_));
    SetPage(TPageKind::Attribute, new TAttributePage(context_));
    SetPage(TPageKind::Style, new TStylePage(context_));
    SetPage(TPageKind::Operator, new TOperatorPage(context_));
    SetPage(TPageKind::Operand, new TOperandPage(context_));
}

void TPropertyPane::setVisible(bool visible) {
    if (visible)
        MakePages();
    QWidget::setVisible(visible);
}

TPanePage* TPropertyPane::Page(TPageKind kind) {
    MakePages();
    return pages_[static_cast<int>(kind)];
}

void TPropertyPane::HideMultipleTags() {
    // A page not made yet shows no list.
    if (pages_[0] != nullptr)
        AttributePage()->HideMultipleTags();
}

// The pages are made without a parent; adding them to the stack gives them one, and with it an
// owner.
void TPropertyPane::SetPage(TPageKind kind, TPanePage* page) {
    pages_[static_cast<int>(kind)] = page;
    stack_->addWidget(page);
    connect(page, &TPanePage::Touched, this, &TPropertyPane::Touched);
    connect(page, &TPanePage::ResetRequested, this, [this, page] {
        if (context_.CurrentRow) {
            // Loading must be set before the page is filled, or the signals of its controls would
            // emit Touched and put the row into editing.
            TPaneLoading loading(context_);
            const TPaneRow row = context_.CurrentRow();
            page->SetLoadedRow(row);
            page->Load(row);
        }
    });
}

// The order of the tests matters: the two special tags get no page whatever their kind, and
// `styleRow` is decided before the kind is looked at. An ttHTML row gives Tag when it is a tag row
// and Attribute otherwise; an ttPHP row gives Operator or Operand in the same way.
std::optional<TPageKind> TPropertyPane::PageFor(const TPaneRow& row, bool styleRow) {
    if (Collation::SameText(row.Tag, std::string_view("!DOCTYPE")) ||
        Collation::SameText(row.Tag, std::string_view("?XML")))
        return std::nullopt;
    if (styleRow)
        return row.TagRow ? std::nullopt : std::optional(TPageKind::Style);
    switch (row.Kind) {
    case ttHTML:
    case ttWML:
    case ttXML:
        return row.TagRow ? TPageKind::Tag : TPageKind::Attribute;
    case ttJS:
    case ttASPLang:
    case ttPHP:
        return row.TagRow ? TPageKind::Operator : TPageKind::Operand;
    default:
        return std::nullopt;
    }
}

TTagPage* TPropertyPane::TagPage() {
    return static_cast<TTagPage*>(Page(TPageKind::Tag));
}

TAttributePage* TPropertyPane::AttributePage() {
    return static_cast<TAttributePage*>(Page(TPageKind::Attribute));
}

TPanePage* TPropertyPane::CurrentPage() const {
    // The cast gives null while the label for an empty slot is shown, since that is no TPanePage.
    return qobject_cast<TPanePage*>(stack_->currentWidget());
}

void TPropertyPane::ShowPage(TPageKind kind, const TPaneRow& row) {
    TPanePage* page = Page(kind);
    if (page == nullptr) {
        stack_->setCurrentWidget(empty_);
        return;
    }
    // With a change pending for key 7, showing row 7 again skips the load, while row 8 is loaded
    // and the change is lost. A change worth keeping must therefore be applied before another row
    // is shown. Key 0 never counts as the same row.
    stack_->setCurrentWidget(page);
    // Shown again for the row whose change is pending (the row was hidden
    // and found again): the change stays, to be written with that row.
    if (page->Changed() && row.Key != 0 && page->LoadedRow().Key == row.Key)
        return;
    TPaneLoading loading(context_);
    page->SetLoadedRow(row);
    page->Load(row);
}

// The range is tested first because the kind is cast to TTagType and used to pick a tag list; a
// kind of -1 ends here with false.
bool TPropertyPane::EntryExists(const TPanePage& page) const {
    const int kind = page.LoadedRow().Kind;
    return kind >= 0 && kind < static_cast<int>(TagTypeCount) &&
           context_.Ref.Tags(static_cast<TTagType>(kind)).Contains(page.EntryName());
}

// Stops at the first refusal; pages applied earlier in the loop stay written, and the refusing
// page keeps its change.
bool TPropertyPane::ApplyLeaving(const TPaneRow& row) {
    for (TPanePage* page : pages_) {
        if (page == nullptr || !page->AppliesOnLeave() || !page->Changed())
            continue;
        // Deleted meanwhile: applying would bring the entry back.
        if (!EntryExists(*page))
            page->Discard();
        else if (!page->Apply(row))
            return false;
    }
    return true;
}

// A changed page loaded for key 4 is passed over when row 5 is stored, and its change stays
// pending without causing a refusal.
bool TPropertyPane::ApplyPosted(const TPaneRow& row) {
    for (TPanePage* page : pages_)
        if (page != nullptr && !page->AppliesOnLeave() && page->Changed() &&
            page->LoadedRow().Key == row.Key && !page->Apply(row))
            return false;
    return true;
}

// Pages applied on leaving are skipped, as their change belongs to an entry and not to the row's
// edit. `cancelled` is asked only about pages with a pending change.
void TPropertyPane::DropCancelled(const std::function<bool(std::int64_t key)>& cancelled) {
    for (TPanePage* page : pages_) {
        if (page == nullptr || page->AppliesOnLeave() || !page->Changed() ||
            !cancelled(page->LoadedRow().Key))
            continue;
        page->Discard();
        // An edit taken back on the row still shown: the page shows the row
        // as it is again rather than the choices just dropped.
        if (page == CurrentPage() && context_.CurrentRow) {
            const TPaneRow current = context_.CurrentRow();
            // The grid may have moved to another row by now; reloading then would fill the page
            // with values of a row it is not bound to.
            if (current.Key == page->LoadedRow().Key) {
                TPaneLoading loading(context_);
                page->Load(current);
            }
        }
    }
}

// Kind and name must both match, since the same name can occur under different kinds.
void TPropertyPane::DropEntry(int kind, const std::string& name) {
    for (TPanePage* page : pages_)
        if (page != nullptr && page->Changed() && page->LoadedRow().Kind == kind &&
            Collation::SameText(page->EntryName(), name))
            page->Discard();
}

void TPropertyPane::DiscardChanges() {
    for (TPanePage* page : pages_)
        if (page != nullptr)
            page->Discard();
}
