#include "ui/pane/PropertyPane.h"

#include "platform/Collation.h"
#include "platform/qt/QtText.h"
#include "shell/Kinds.h"
#include "shell/Texts.h"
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

    // One page per slot, in the order of TPageKind.
    SetPage(TPageKind::Tag, new TTagPage(context_));
    SetPage(TPageKind::Attribute, new TAttributePage(context_));
    SetPage(TPageKind::Style, new TStylePage(context_));
    SetPage(TPageKind::Operator, new TOperatorPage(context_));
    SetPage(TPageKind::Operand, new TOperandPage(context_));
}

void TPropertyPane::SetPage(TPageKind kind, TPanePage* page) {
    pages_[static_cast<int>(kind)] = page;
    stack_->addWidget(page);
    connect(page, &TPanePage::Touched, this, &TPropertyPane::Touched);
    connect(page, &TPanePage::ResetRequested, this, [this, page] {
        if (context_.CurrentRow) {
            TPaneLoading loading(context_);
            page->Load(context_.CurrentRow());
        }
    });
}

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

TTagPage* TPropertyPane::TagPage() const {
    return static_cast<TTagPage*>(Page(TPageKind::Tag));
}

TAttributePage* TPropertyPane::AttributePage() const {
    return static_cast<TAttributePage*>(Page(TPageKind::Attribute));
}

TPanePage* TPropertyPane::CurrentPage() const {
    return qobject_cast<TPanePage*>(stack_->currentWidget());
}

void TPropertyPane::ShowPage(TPageKind kind, const TPaneRow& row) {
    TPanePage* page = Page(kind);
    if (page == nullptr) {
        stack_->setCurrentWidget(empty_);
        return;
    }
    stack_->setCurrentWidget(page);
    TPaneLoading loading(context_);
    page->Load(row);
}

bool TPropertyPane::ApplyLeaving(const TPaneRow& row) {
    for (TPanePage* page : pages_)
        if (page != nullptr && page->AppliesOnLeave() && page->Changed() && !page->Apply(row))
            return false;
    return true;
}

bool TPropertyPane::ApplyPosted(const TPaneRow& row) {
    for (TPanePage* page : pages_)
        if (page != nullptr && !page->AppliesOnLeave() && page->Changed() && !page->Apply(row))
            return false;
    return true;
}

void TPropertyPane::DiscardChanges() {
    for (TPanePage* page : pages_)
        if (page != nullptr)
            page->SetChanged(false);
}
