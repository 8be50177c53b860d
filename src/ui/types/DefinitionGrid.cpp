#include "ui/types/DefinitionGrid.h"

#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"

// The model of a definition grid: the grouped model without groups.
class TDefinitionModel : public TGroupedModel {
    Q_OBJECT
public:
    using TGroupedModel::TGroupedModel;
};

class TTypeNameDelegate : public TPickListDelegate {
    Q_OBJECT
public:
    using TPickListDelegate::TPickListDelegate;
};

// ---- TDefinitionGrid ------------------------------------------------------------

TDefinitionGrid::TDefinitionGrid(std::unique_ptr<TDefinitionTable> table, IMessages& messages,
                                 QWidget* parent)
    : TGroupedView(parent), table_(std::move(table)), messages_(messages) {
    model_ = new TDefinitionModel(table_->Rows(), this);
    setModel(model_);
}

TDefinitionGrid::~TDefinitionGrid() {
    setModel(nullptr);
}

int TDefinitionGrid::CompleteRowCount() const {
    return table_->CompleteRowCount();
}

void TDefinitionGrid::Clear() {
    table_->Clear();
}

bool TDefinitionGrid::StorePending() {
    return true;
}

TRowSet& TDefinitionGrid::Rows() const {
    return table_->Rows();
}

void TDefinitionGrid::keyPressEvent(QKeyEvent* event) {
    TGroupedView::keyPressEvent(event);
}

void TDefinitionGrid::focusInEvent(QFocusEvent* event) {
    TGroupedView::focusInEvent(event);
}

void TDefinitionGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TGroupedView::currentChanged(current, previous);
}

// ---- TFilterGrid ------------------------------------------------------------------

TFilterGrid::TFilterGrid(IMessages& messages, QWidget* parent)
    : TDefinitionGrid(std::make_unique<TFilterTable>(), messages, parent) {
    setObjectName("gridFilters");
}

void TFilterGrid::Fill(const TDefinitionPairs& pairs) {
    Filters().Fill(pairs);
}

TDefinitionPairs TFilterGrid::Pairs() const {
    return Filters().StoredPairs();
}

TFilterTable& TFilterGrid::Filters() const {
    return static_cast<TFilterTable&>(Table());
}

// ---- TParamGrid -------------------------------------------------------------------

TParamGrid::TParamGrid(IMessages& messages, QWidget* parent)
    : TDefinitionGrid(std::make_unique<TParamTable>(messages), messages, parent) {
    setObjectName("gridParams");
}

void TParamGrid::SetUse(TParamGridUse use) {
    use_ = use;
}

void TParamGrid::SetTypeNames(const std::vector<std::string>& names) {
    typeNames_ = names;
}

void TParamGrid::Fill(const TDefinitionPairs& pairs, const std::string& defaultType) {
    Params().Fill(pairs, defaultType);
}

TDefinitionPairs TParamGrid::CompletePairs() const {
    return Params().CompletePairs();
}

std::string TParamGrid::DefaultEditorType() const {
    return Params().DefaultEditorType();
}

TParamTable& TParamGrid::Params() const {
    return static_cast<TParamTable&>(Table());
}

#include "DefinitionGrid.moc"
