/*
 * Runs the compatibility list as a grid edited in place. The constructor builds the actions, the
 * grid over a row set, the find bar and the layout, then fills the row set from the model's list.
 * From then on the row set's events carry each edit back: the key is remembered when an edit
 * begins, a duplicate key is refused before the post, and the post or deletion is stored inside an
 * undo step. Commands that open, save or add a row, and the closing of the window, first post what
 * is pending and stop if that is refused.
 */
#include "ui/compat/EditCompatUnit.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Kinds.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "rows/RowSet.h"
#include "shell/Settings.h"
#include "shell/Windows.h"
#include "ui/Commands.h"
#include "ui/grid/FindBar.h"
#include "ui/grid/GridDelegates.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <QAction>
#include <QBrush>
#include <QFont>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <utility>

TfrmCompatEditor::TfrmCompatEditor(const TCompatContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("frmCompatEditor"));
    setWindowTitle(ToQString(Texts::CompatEditorCaption));
    setProperty("helpContext", HelpContext::CompatContents);
    // The order counts: the find bar takes references to the row set, the model and the grid, and
    // the layout made with the menus places the actions, the bar and the grid, so each must exist
    // by then.
    CreateActions();
    CreateGrid();
    CreateFindBar();
    CreateMenus();
    resize(760, 560);

    // The tags come before the rows, because loading the rows ends by making the Property pick
    // list from tags_, and that list is kept until the row's section or tag differs.
    tags_ = CompatTagChoices(context_.Ref);
    pickTag->SetItems(tags_);
    ReloadCompatRows();
    if (!context_.Selected.empty())
        SelectKey(context_.Selected);
    gridCompat->setFocus();
}

// The key is taken apart and its four parts are compared with the fields exactly as written, so a
// key that differs only in spelling is not found.
bool TfrmCompatEditor::SelectKey(const std::string& key) {
    const TCompatKeyParts wanted = SplitCompatKey(key);
    const TRowSet& rs = *dsetCompat;
    const std::string_view section = KindNames(wanted.Css ? ttCSS : ttHTML);
    const int row = rs.FindRow([&](int r) {
        return rs.Value(r, fldSECTION).Text() == section &&
               rs.Value(r, fldTAG).Text() == wanted.Tag &&
               rs.Value(r, fldPROP).Text() == wanted.Prop &&
               rs.Value(r, fldSUB).Text() == wanted.Sub;
    });
    if (row < 0)
        return false;
    // The find bar may have filtered the row out. The grid can only select what the model shows,
    // so the filter is lifted first, and only when this row needs it.
    if (!mdlCompat->IsShown(row))
        find_->ShowAll();
    return gridCompat->SelectKey(rs.KeyAt(row));
}

// These are children of the window, and Qt deletes children in the base class destructor, which
// runs after the members are destroyed. Left to that, they would outlive dsetCompat. Deleting a
// child by hand also takes it off its parent's list, so it is not deleted twice.
TfrmCompatEditor::~TfrmCompatEditor() {
    // The finder, the grid and its model go before the row set they work on.
    delete find_;
    delete gridCompat;
    delete mdlCompat;
}

// Any position other than 0 and 1 gives an invalid colour, which the group style takes to mean
// that the group row keeps the view's own colours.
QColor TfrmCompatEditor::GroupColor(int position) {
    switch (position) {
    case 0:
        return QColor(0, 0, 128);  // navy
    case 1:
        return QColor(0, 128, 0);  // green
    default:
        return {};
    }
}

const QStringList& TfrmCompatEditor::TagChoices() const {
    return pickTag->Items();
}

const QStringList& TfrmCompatEditor::PropChoices() const {
    return pickProp->Items();
}

// ---- Creation -----------------------------------------------------------------

void TfrmCompatEditor::CreateActions() {
    using namespace HelpContext;
    actnOpen = MakeCommand(this, "actnOpen", Texts::MenuOpen, CompatOpen, QKeySequence("Ctrl+O"));
    actnSave = MakeCommand(this, "actnSave", Texts::MenuSave, CompatSave, QKeySequence("Ctrl+S"));
    actnSaveAs = MakeCommand(this, "actnSaveAs", Texts::CompatMenuSaveAs, CompatSaveAs, {});
    actnExit = MakeCommand(this, "actnExit", Texts::MenuExit, Exit, QKeySequence("Alt+F4"));
    actnAddRow = MakeCommand(this, "actnAddRow", Texts::CompatMenuAddRow, CompatAddRow, {});
    actnDelRow = MakeCommand(this, "actnDelRow", Texts::CompatMenuDeleteRow, CompatDeleteRow, {});
    actnFind = MakeCommand(this, "actnFind", Texts::MenuFind, Find, QKeySequence("Ctrl+F"));
    actnFindNext =
        MakeCommand(this, "actnFindNext", Texts::MenuFindNext, Find, QKeySequence(Qt::Key_F3));
    actnFindPrevious = MakeCommand(this, "actnFindPrevious", Texts::MenuFindPrevious, Find,
                                   QKeySequence(Qt::SHIFT | Qt::Key_F3));
    actnHelpContents = MakeCommand(this, "actnHelpContents", Texts::MenuHelpContents, HelpContents,
                                   QKeySequence(Qt::Key_F1));
    actnWhatsThis = MakeCommand(this, "actnWhatsThis", Texts::MenuWhatsThis, WhatsThis, {});
    actnHelpContents->setEnabled(context_.Windows != nullptr);
    actnWhatsThis->setEnabled(context_.Windows != nullptr);

    auto* st = style();
    actnOpen->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    actnSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actnAddRow->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    actnDelRow->setIcon(st->standardIcon(QStyle::SP_TrashIcon));

    // The handlers read find_ and the grid when they are triggered, not when they are connected,
    // so they can be set up here before either exists.
    connect(actnOpen, &QAction::triggered, this, [this] { actnOpenExecute(); });
    connect(actnSave, &QAction::triggered, this, [this] { actnSaveExecute(); });
    connect(actnSaveAs, &QAction::triggered, this, [this] { actnSaveAsExecute(); });
    // Closing a visible dialog rejects it, and that goes through done(), so a pending row is
    // posted on this way out too and a refused one keeps the window open.
    connect(actnExit, &QAction::triggered, this, &QWidget::close);
    connect(actnAddRow, &QAction::triggered, this, [this] { actnAddRowExecute(); });
    connect(actnDelRow, &QAction::triggered, this, [this] { actnDelRowExecute(); });
    connect(actnFind, &QAction::triggered, this, [this] { find_->Show(); });
    connect(actnFindNext, &QAction::triggered, this, [this] { find_->Step(1); });
    connect(actnFindPrevious, &QAction::triggered, this, [this] { find_->Step(-1); });
    connect(actnHelpContents, &QAction::triggered, this, [this] {
        if (context_.Windows != nullptr)
            context_.Windows->Help(HelpContext::CompatContents);
    });
    connect(actnWhatsThis, &QAction::triggered, this, [this] {
        if (context_.Windows != nullptr)
            context_.Windows->WhatsThis();
    });
}

void TfrmCompatEditor::CreateMenus() {
    barMenu = new QMenuBar(this);
    barMenu->setObjectName(QStringLiteral("barMenu"));
    barMenu->setWindowTitle(ToQString(Texts::MenuBarCaption));
    auto* file = barMenu->addMenu(ToQString(Texts::MenuFile));
    file->addAction(actnOpen);
    file->addAction(actnSave);
    file->addAction(actnSaveAs);
    file->addSeparator();
    file->addAction(actnExit);
    auto* edit = barMenu->addMenu(ToQString(Texts::MenuEdit));
    edit->addAction(actnAddRow);
    edit->addAction(actnDelRow);
    edit->addSeparator();
    edit->addAction(actnFind);
    edit->addAction(actnFindNext);
    edit->addAction(actnFindPrevious);
    auto* help = barMenu->addMenu(ToQString(Texts::MenuHelp));
    help->addAction(actnHelpContents);
    help->addAction(actnWhatsThis);

    barStandard = new QToolBar(ToQString(Texts::ToolBarCaption), this);
    barStandard->setObjectName(QStringLiteral("barStandard"));
    barStandard->addAction(actnOpen);
    barStandard->addAction(actnSave);
    barStandard->addSeparator();
    barStandard->addAction(actnAddRow);
    barStandard->addAction(actnDelRow);

    // The find bar starts hidden and a hidden widget takes no room in the layout. The grid has the
    // only stretch factor, so it gets the spare height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(barMenu);
    layout->addWidget(barStandard);
    layout->addWidget(barFind);
    layout->addWidget(gridCompat, 1);
}

void TfrmCompatEditor::CreateGrid() {
    dsetCompat = std::make_unique<TRowSet>();
    TRowSet& rs = *dsetCompat;
    // The fields must be added in the order of TCompatField, since the rest of the code addresses
    // them by index: SECTION is 0, TAG 1, PROP 2, SUB 3 and COMPAT 4.
    rs.AddField({.Name = "SECTION", .Size = 4, .Required = true, .Title = Texts::ColumnSection});
    rs.AddField({.Name = "TAG", .Size = 24, .Title = Texts::ColumnTag});
    rs.AddField({.Name = "PROP", .Size = 32, .Title = Texts::ColumnProperty});
    rs.AddField({.Name = "SUB", .Size = 128, .Title = Texts::ColumnSubproperty});
    rs.AddField(
        {.Name = "COMPAT", .Kind = TFieldKind::Integer, .Title = Texts::ColumnCompatibility});
    // An edit meets these handlers in turn: BeforeEdit or AfterInsert sets the old key, BeforePost
    // may refuse the new one, and AfterPost stores the row under it. ReloadCompatRows detaches
    // this same set, so a handler added here belongs in its list as well.
    rs.BeforeEdit = [this](TRowSet&) { dsetCompatBeforeEdit(); };
    rs.AfterInsert = [this](TRowSet&) { dsetCompatAfterInsert(); };
    rs.BeforePost = [this](TRowSet&) { dsetCompatBeforePost(); };
    rs.AfterPost = [this](TRowSet&) { dsetCompatAfterPost(); };
    rs.BeforeDelete = [this](TRowSet&) { dsetCompatBeforeDelete(); };
    rs.BeforeScroll = [this](TRowSet&) { dsetCompatBeforeScroll(); };

    mdlCompat = new TGroupedModel(rs, this);
    // The section is not a column: it appears as the group row above its rows.
    mdlCompat->SetColumns({fldTAG, fldPROP, fldSUB, fldCOMPAT});
    mdlCompat->SetGrouping({fldSECTION});
    mdlCompat->SetSortFields({fldCOMPAT});
    mdlCompat->SetMessages(&context_.Messages);
    // This runs when the view asks for a group row's look, by which time gridCompat and find_ have
    // been set. The font is answered before the colour is looked up, so every group row is bold,
    // even one without a colour of its own.
    mdlCompat->SetGroupStyle([this](const TGroupPath& path, int role) -> QVariant {
        if (role == Qt::FontRole) {
            QFont font = gridCompat->font();
            font.setBold(true);
            return font;
        }
        // A section keeps its colour while the find bar hides the other one.
        const QColor color = GroupColor(find_->SectionPosition(path.front()));
        if (!color.isValid())
            return {};
        if (role == Qt::BackgroundRole)
            return QBrush(color);
        if (role == Qt::ForegroundRole)
            return QBrush(QColor(Qt::white));
        return {};
    });

    gridCompat = new TGroupedView(this);
    gridCompat->setObjectName(QStringLiteral("gridCompat"));
    gridCompat->setModel(mdlCompat);
    gridCompat->setTabKeyNavigation(true);
    pickTag = new TPickListDelegate(gridCompat);
    pickProp = new TPickListDelegate(gridCompat);
    pickCompat = new TCompatDelegate(gridCompat);
    // Field numbers and column numbers are different things, as the section is a field but no
    // column, so each delegate is placed through ColumnOfField.
    gridCompat->setItemDelegateForColumn(mdlCompat->ColumnOfField(fldTAG), pickTag);
    gridCompat->setItemDelegateForColumn(mdlCompat->ColumnOfField(fldPROP), pickProp);
    gridCompat->setItemDelegateForColumn(mdlCompat->ColumnOfField(fldCOMPAT), pickCompat);
    // Moving to another row can change the section or the tag, and with them the properties on
    // offer.
    connect(gridCompat, &TGroupedView::NodeChanged, this, [this] { gridCompatChangeNode(); });
    // A tag typed into an HTML row changes what the Property column offers.
    connect(mdlCompat, &QAbstractItemModel::dataChanged, this, [this] { FillPropPickList(); });
}

namespace {

// The set is built on the first call and shared by every window of this class. The compatibility
// is given apart from the text fields in each choice: the first choice has the three text fields
// and the compatibility, the last has no text field at all. The four identifying fields are the
// parts of a row's key.
const TFindFields& CompatFindFields() {
    using F = TfrmCompatEditor::TCompatField;
    static const TFindFields fields{
        .Choices =
            {
                {Texts::FindColumns[0], {F::fldTAG, F::fldPROP, F::fldSUB}, F::fldCOMPAT},
                {Texts::ColumnTag, {F::fldTAG}},
                {Texts::ColumnProperty, {F::fldPROP}},
                {Texts::ColumnSubproperty, {F::fldSUB}},
                {Texts::ColumnCompatibility, {}, F::fldCOMPAT},
            },
        .SectionField = F::fldSECTION,
        .IdFields = {F::fldSECTION, F::fldTAG, F::fldPROP, F::fldSUB},
    };
    return fields;
}

}  // namespace

// The bar goes above the grid; the window has no status line to count in.
void TfrmCompatEditor::CreateFindBar() {
    barFind = new TFindBar(this, CompatFindFields());
    barFind->hide();
    // Tab leads from the last control of the bar into the grid, although the bar was created after
    // it.
    QWidget::setTabOrder(barFind->LastControl(), gridCompat);
    TGridFind::THooks hooks{
        .Run =
            [this](const std::function<void()>& step) {
                // Steps of the finder can move the current row and so post it, which may throw.
                // The failure is reported here, as the handlers that start a step are called by
                // Qt, which exceptions must not pass through.
                try {
                    step();
                } catch (...) {
                    mdlCompat->ReportFailure();
                }
            },
        .ShowCurrentRow = [this] { gridCompat->scrollTo(gridCompat->currentIndex()); },
        .CurrentLost = [this] { gridCompatChangeNode(); },
    };
    find_ = new TGridFind(*barFind, *dsetCompat, *mdlCompat, *gridCompat, nullptr, std::move(hooks),
                          this);
}

// ---- Rows -----------------------------------------------------------------------

void TfrmCompatEditor::ReloadCompatRows() {
    TRowSet& rs = *dsetCompat;
    // Painting is off while the rows are rebuilt and has to come back even when loading fails. The
    // exception is therefore held until updates are on again and only then rethrown, which skips
    // the steps that rely on a complete load.
    gridCompat->setUpdatesEnabled(false);
    std::exception_ptr failure;
    try {
        // Loading shows the list; it must not write anything back into it.
        TDisabledControls disabled(rs);
        TDetachedEvents detached(rs, {&TRowSet::BeforeEdit, &TRowSet::AfterInsert,
                                      &TRowSet::BeforePost, &TRowSet::AfterPost,
                                      &TRowSet::BeforeDelete, &TRowSet::BeforeScroll});
        rs.Clear();
        const TCompatList& list = context_.Ref.Compatibility;
        rs.Reserve(static_cast<int>(list.Count()));
        // The two section values are made once and reused for every row instead of being built for
        // each key.
        const TFieldValue html(KindNames(ttHTML));
        const TFieldValue css(KindNames(ttCSS));
        for (const auto& [key, code] : list) {
            const TCompatKeyViews parts = SplitCompatKeyViews(key);
            std::pair<int, TFieldValue> row[] = {
                {fldSECTION, parts.Css ? css : html},
                {fldTAG, parts.Tag},
                {fldPROP, parts.Prop},
                {fldSUB, parts.Sub},
                {fldCOMPAT, CompatValueOf(code)},
            };
            rs.AppendRecord(row);
        }
        rs.First();
    } catch (...) {
        failure = std::current_exception();
    }
    gridCompat->setUpdatesEnabled(true);
    if (failure)
        std::rethrow_exception(failure);
    // The old parts belonged to a row that is gone; kept, they could name a key of the former list
    // in a later step.
    OldTag.clear();
    OldProp.clear();
    OldSub.clear();
    // The first row stands right under its group row, which is to be seen too.
    gridCompat->scrollToTop();
    find_->RowsRefilled();
    gridCompatChangeNode();
}

// With no current row the parts stay at their defaults. Any section text other than the HTML name
// counts as CSS.
TCompatKeyParts TfrmCompatEditor::RowParts() const {
    const TRowSet& rs = *dsetCompat;
    const int row = rs.CurrentIndex();
    TCompatKeyParts parts;
    if (row < 0)
        return parts;
    parts.Css = rs.Value(row, fldSECTION).Text() != KindNames(ttHTML);
    parts.Tag = rs.Value(row, fldTAG).Text();
    parts.Prop = rs.Value(row, fldPROP).Text();
    parts.Sub = rs.Value(row, fldSUB).Text();
    return parts;
}

// A row keeps its section, so the key it had is of the section it has: the
// steps of the history must name the key the store removes.
TCompatKeyParts TfrmCompatEditor::OldParts() const {
    return {.Css = RowParts().Css, .Tag = OldTag, .Prop = OldProp, .Sub = OldSub};
}

bool TfrmCompatEditor::PostPending() {
    // There are two stages: the text in the open cell editor goes into the row, then the row is
    // posted. If the first is refused the second is not tried.
    return gridCompat->CommitEdit() && mdlCompat->submit();
}

void TfrmCompatEditor::dsetCompatBeforeEdit() {
    // The key has to be copied before the fields change, as the row holds only its new parts by
    // the time it is posted.
    const TCompatKeyParts parts = RowParts();
    OldTag = parts.Tag;
    OldProp = parts.Prop;
    OldSub = parts.Sub;
}

void TfrmCompatEditor::dsetCompatAfterInsert() {
    // A new row had no key before. The empty old parts are what AfterPost recognises an insertion
    // by.
    OldTag.clear();
    OldProp.clear();
    OldSub.clear();
}

void TfrmCompatEditor::dsetCompatBeforePost() {
    // Two rows of one key would write one code over the other, and deleting
    // either would take the key from both.
    const TCompatKeyParts row = RowParts();
    const std::string key = CompatKey(row);
    TCompatKeyParts old = OldParts();
    old.Css = row.Css;
    // A row without a key cannot clash with another, and one whose key is still the same was
    // checked when it got it, so both skip the search through all rows.
    if (key.empty() || Collation::SameText(key, CompatKey(old)))
        return;
    const TRowSet& rs = *dsetCompat;
    const int current = rs.CurrentIndex();
    const int other = rs.FindRow([&](int r) {
        // The row being posted already holds the new key and would otherwise be found as its own
        // duplicate.
        if (r == current)
            return false;
        const TCompatKeyParts parts{
            .Css = rs.Value(r, fldSECTION).Text() != KindNames(ttHTML),
            .Tag = std::string(rs.Value(r, fldTAG).Text()),
            .Prop = std::string(rs.Value(r, fldPROP).Text()),
            .Sub = std::string(rs.Value(r, fldSUB).Text()),
        };
        return Collation::SameText(CompatKey(parts), key);
    });
    if (other < 0)
        return;
    // The user is told here, so the exception carries no text of its own. It leaves the handler
    // before the post completes, and the store is not touched.
    context_.Messages.Error(Format(Texts::DuplicateName, {key}));
    throw EAbort();
}

void TfrmCompatEditor::dsetCompatAfterPost() {
    // An empty compatibility cell is passed on as no value, which is distinct from a stored 0.
    const TFieldValue& value = dsetCompat->Value(dsetCompat->CurrentIndex(), fldCOMPAT);
    const std::optional<int> compat =
        value.IsNull() ? std::nullopt : std::optional<int>(value.AsInteger());
    const TCompatKeyParts old = OldParts(), row = RowParts();
    // For example, an HTML row changed from tag A, property HREF to property NAME has the old
    // parts A and HREF: it counts as a change, and the step is named after the old key. An
    // inserted row has neither, counts as added and is named after its new key.
    const bool added = old.Tag.empty() && old.Prop.empty();
    // The scope opens before the store is written, so that the write falls within the step. It
    // names both keys because a renamed row removes one and writes the other.
    const TUndoScope step(
        context_.Steps,
        Format(added ? Texts::StepAdd : Texts::StepChange,
               {Texts::StepNounCompat, CompatKey(added ? row : old)}),
        {TUndoUnit::CompatKey(CompatKey(old)), TUndoUnit::CompatKey(CompatKey(row))});
    if (StoreCompatRow(context_.Ref, OldParts(), RowParts(), compat))
        changed_ = true;
}

void TfrmCompatEditor::dsetCompatBeforeDelete() {
    const TUndoScope step(context_.Steps,
                          Format(Texts::StepDelete, {Texts::StepNounCompat, CompatKey(OldParts())}),
                          {TUndoUnit::CompatKey(CompatKey(OldParts()))});
    // The store gets both the key from the start of the edit and the parts now in the row, as the
    // two can differ when a row is deleted in the middle of an edit.
    if (DeleteCompatRow(context_.Ref, OldParts(), RowParts()))
        changed_ = true;
}

void TfrmCompatEditor::dsetCompatBeforeScroll() {
    // A row left without tag and property stands for no key: it goes.
    const TCompatKeyParts parts = RowParts();
    // A subproperty alone does not save the row, since it needs a tag or a property to belong to.
    if (parts.Tag.empty() && parts.Prop.empty())
        dsetCompat->Delete();
}

void TfrmCompatEditor::gridCompatChangeNode() {
    FillPropPickList();
}

void TfrmCompatEditor::FillPropPickList() {
    // The parts that do not affect the list are blanked before the comparison. Going from HTML
    // A/HREF to A/NAME leaves the same parts, so the list is kept; going to IMG/SRC makes a new
    // one. All CSS rows compare equal and share one list.
    TCompatKeyParts parts = RowParts();
    // The list depends on the section and, for HTML, on the tag alone.
    parts.Prop.clear();
    parts.Sub.clear();
    if (parts.Css)
        parts.Tag.clear();
    if (propListKnown_ && parts == propListFor_)
        return;
    propListFor_ = parts;
    propListKnown_ = true;
    if (dsetCompat->CurrentIndex() < 0) {
        pickProp->SetItems({});
        return;
    }
    if (!parts.Css && parts.Tag.empty()) {
        // Every tag's attributes: made once, the tags do not change here.
        if (!allAttributesKnown_) {
            allAttributes_ = CompatPropChoices(context_.Ref, parts, tags_);
            allAttributesKnown_ = true;
        }
        pickProp->SetItems(allAttributes_);
        return;
    }
    pickProp->SetItems(CompatPropChoices(context_.Ref, parts, tags_));
}

// ---- Commands -------------------------------------------------------------------

void TfrmCompatEditor::actnOpenExecute() {
    // The pending row is posted first, so that no half-finished edit is open when the list is
    // replaced; if it is refused, nothing is opened.
    if (!PostPending())
        return;
    if (OpenCompat(context_)) {
        // The undo history is optional. It is told of the new list before the rows are refilled,
        // and the refill adds no steps because its events are detached.
        if (context_.Steps)
            context_.Steps->Reloaded();
        changed_ = true;
        ReloadCompatRows();
    }
}

void TfrmCompatEditor::actnSaveExecute() {
    if (PostPending())
        SaveCompatTo(context_, context_.Settings.Path(TRefFile::Compat));
}

void TfrmCompatEditor::actnSaveAsExecute() {
    if (!PostPending())
        return;
    // Edits have set changed_ when they were stored, so saving adds a change only if the reference
    // is now kept in another file.
    bool pathChanged = false;
    SaveCompatAs(context_, pathChanged);
    if (pathChanged)
        changed_ = true;
}

void TfrmCompatEditor::actnAddRowExecute() {
    if (!PostPending())
        return;
    TRowSet& rs = *dsetCompat;
    // The section is read before the insert, which makes the new row the current one. The new row
    // thus joins the group the user was in.
    const std::string section = rs.CurrentIndex() >= 0 ? rs.AsString("SECTION") : std::string();
    try {
        rs.Insert();
        if (!section.empty())
            rs.SetValue(fldSECTION, section);
    } catch (...) {
        mdlCompat->ReportFailure();
        return;
    }
    // The new row is looked up by its key because sorting and grouping decide where it is shown.
    // The cursor goes to its Tag cell, ready for typing.
    const QModelIndex tag =
        mdlCompat->IndexOfKey(rs.CurrentKey(), mdlCompat->ColumnOfField(fldTAG));
    if (tag.isValid())
        gridCompat->setCurrentIndex(tag);
    gridCompat->setFocus();
}

void TfrmCompatEditor::actnDelRowExecute() {
    TRowSet& rs = *dsetCompat;
    // Only the cell editor is committed, not the row: posting it would keep a row with a duplicate
    // key from being deleted.
    if (!gridCompat->CommitEdit() || rs.CurrentIndex() < 0)
        return;
    if (context_.Messages.Show(Texts::CaptionError, Texts::CompatDeleteQuestion, TMsgIcon::Question,
                               TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return;
    try {
        rs.Edit();  // the key the row stands for is the one it had when its edit began
        rs.Delete();
    } catch (...) {
        mdlCompat->ReportFailure();
    }
}

void TfrmCompatEditor::done(int result) {
    // A text no reference file can hold never keeps the window open: it goes,
    // as Esc in its cell drops it, and the rest of the row is stored.
    gridCompat->DropUnstorableEdit();
    // Accepting and rejecting a dialog both arrive here. Returning without calling the base class
    // leaves the window open with the refused row still to be corrected.
    if (!PostPending())
        return;
    QDialog::done(result);
}
