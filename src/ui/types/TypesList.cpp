/*
 * Shows the types as a tree of groups with their types beneath, and lets the user rename,
 * describe, create, edit, delete, save and find them there. groups_ supplies the rows and takes
 * the changes; the model holds no data of its own and translates between Qt indexes and places of
 * group and row. The commands that open a window or delete a type first store an open cell edit,
 * then act on the focused place, and Refresh rebuilds the rows afterwards. The find runs from the
 * find bar through find_ to ApplyFind, which hides rows in the tree alone, so the model keeps all
 * of its rows and their numbers. Places and indexes are good until the next rebuild; across one, a
 * type is found again by its name.
 */
#include "ui/types/TypesList.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "types/PropTypeSupport.h"
#include "ui/Commands.h"
#include "ui/grid/FindBar.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPolygonF>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

// Two levels over the groups: the twelve group rows (internal id 0) and the
// type rows under them (internal id: the group's number plus one). Only the
// rows on the screen are ever asked for, so a list of any length costs the
// same to show.
class TTypesListModel : public QAbstractItemModel {
public:
    // Both references are kept, not copied, so the groups and the messages have to outlive the
    // model.
    TTypesListModel(TTypeGroups& groups, IMessages& messages, QObject* parent)
        : QAbstractItemModel(parent), groups_(groups), messages_(messages) {}

    // The rows may change only inside `change`, between the two reset calls, so that the view
    // never asks for rows that are half replaced. The reset drops the view's current index, open
    // groups, hidden rows and an open cell editor, text included, which is why callers commit the
    // editor and save the rest first.
    void Rebuild(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    // The way back from an index to a place: internal id 4 with row 5 is row 5 of group 3. A group
    // row and an invalid index both give no place, and the rest of the code uses that as its test
    // for a type row.
    static std::optional<TTypeRowPlace> PlaceOf(const QModelIndex& index) {
        if (!index.isValid() || index.internalId() == 0)
            return std::nullopt;
        return TTypeRowPlace{static_cast<int>(index.internalId()) - 1, index.row()};
    }
    // The inner call makes the index of the group row, which the outer one needs as parent. A
    // place outside the present rows gives an invalid index through the check in index().
    QModelIndex IndexOf(const TTypeRowPlace& place, int column = 0) const {
        return index(place.Row, column, index(place.Group, 0));
    }

    // hasIndex compares with rowCount and columnCount, so numbers out of range and children of a
    // type row are refused here. The group's number is stored plus one because 0 already marks a
    // group row; without that, the types of group 0 would look like groups.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (!hasIndex(row, column, parent))
            return {};
        if (!parent.isValid())
            return createIndex(row, column, quintptr(0));
        return createIndex(row, column, quintptr(parent.row() + 1));
    }
    // The parent is given in column 0 for a child of either column, in keeping with rowCount,
    // which reports children under column 0 alone.
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid() || child.internalId() == 0)
            return {};
        return createIndex(static_cast<int>(child.internalId()) - 1, 0, quintptr(0));
    }
    // Three cases: no parent gives the groups, column 0 of a group row gives its types, and
    // anything else has no children, which keeps the tree at two levels.
    int rowCount(const QModelIndex& parent = {}) const override {
        if (!parent.isValid())
            return TTypeGroups::Count;
        if (parent.internalId() != 0 || parent.column() != 0)
            return 0;
        return static_cast<int>(groups_.Rows(parent.row()).size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 2; }

    // A type row answers the edit role with the same text as the display role, so a cell editor
    // opens with the present text in it. A group row has a caption in column 0 and nothing in
    // column 1.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const auto place = PlaceOf(index);
        if (!place) {
            switch (role) {
            case Qt::DisplayRole:
                return index.column() == 0 ? ToQString(TTypeGroups::GroupCaption(index.row()))
                                           : QVariant();
            case Qt::BackgroundRole:
                return QBrush(TfrmTypesList::GroupBackground());
            case Qt::ForegroundRole:
                return QBrush(TfrmTypesList::GroupText());
            default:
                return {};
            }
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const TTypeRow& row = groups_.Rows(place->Group).at(place->Row);
        return ToQString(index.column() == 0 ? row.Name : row.Description);
    }

    // The editable flag is what lets the view open a cell editor, so group captions cannot be
    // typed over; setData refuses them as well.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (PlaceOf(index))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Takes what a cell editor hands back. The text has to convert to the code page before the
    // groups see it; if it does not, the user is told the character and the row is left as it was.
    // Column 0 sets the name, column 1 the description, and the result says whether the groups
    // took it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        const auto place = PlaceOf(index);
        if (!place || role != Qt::EditRole)
            return false;
        const QString typed = value.toString();
        std::string text;
        if (!FromQString(typed, text)) {
            messages_.Show(Texts::CaptionError,
                           Format(Texts::CharNotInCodePage, {ForeignCharCode(typed)}),
                           TMsgIcon::Error, TMsgButtons::OK);
            return false;
        }
        const bool taken = index.column() == 0 ? groups_.SetName(*place, text)
                                               : groups_.SetDescription(*place, text);
        // A refused name shows the type's own again.
        emit dataChanged(index, index);
        return taken;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return ToQString(section == 0 ? Texts::TypesColumnName : Texts::TypesColumnDescription);
    }

private:
    TTypeGroups& groups_;
    IMessages& messages_;
};

// The tree of the list, with a way to store an open cell editor's text
// before a command or the close question.
class TTypesTree : public QTreeView {
public:
    using QTreeView::QTreeView;
    // Does nothing unless a cell is being edited. The commit comes first, as it sends the text
    // through the delegate to setData; closing alone would throw the text away. NoHint keeps the
    // view from moving on to edit another cell.
    void CommitEdit() {
        if (state() != EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    // A group row is navy from edge to edge, its open or closed mark included,
    // drawn in the row's white.
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override {
        // A valid parent means a type row, which keeps the style's own branch drawing.
        if (index.parent().isValid()) {
            QTreeView::drawBranches(painter, rect, index);
            return;
        }
        // Pen, brush and render hint are changed below; the saved state keeps them from spilling
        // into what the view paints next.
        painter->save();
        painter->fillRect(rect, TfrmTypesList::GroupBackground());
        if (model()->hasChildren(index)) {
            // The centre of the last indentation step of the rectangle, next to the caption.
            // QRect::right() is one less than left plus width, hence the + 1: with left 0, width
            // 20 and indentation 20, the square starts at 19 - 20 + 1 = 0 and its centre is at x =
            // 10.
            const QPointF c =
                QRectF(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height())
                    .center();
            // Half the long side of the triangle. Open, it points down and spans 7 across, from
            // 1.75 above the centre to 2.75 below it; closed, it has the same shape pointing
            // right.
            const qreal h = 3.5;
            QPolygonF mark;
            if (isExpanded(index))
                mark << QPointF(c.x() - h, c.y() - h / 2) << QPointF(c.x() + h, c.y() - h / 2)
                     << QPointF(c.x(), c.y() + h / 2 + 1);
            else
                mark << QPointF(c.x() - h / 2, c.y() - h) << QPointF(c.x() - h / 2, c.y() + h)
                     << QPointF(c.x() + h / 2 + 1, c.y());
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(TfrmTypesList::GroupText());
            painter->drawPolygon(mark);
        }
        painter->restore();
    }
};

namespace {

// The cells of a type row, as fields for the find.
enum TTypeCell : int { cellName, cellDescription };

// The find bar and find_ are both built from this one list, so the column chosen in the bar means
// the same cells when FindChanged hands it to find_.
const TFindFields& TypeFindFields() {
    static const TFindFields fields{
        .Choices =
            {
                {Texts::FindColumns[0], {cellName, cellDescription}},
                {Texts::TypesColumnName, {cellName}},
                {Texts::TypesColumnDescription, {cellDescription}},
            },
        // No groups of a row set to colour, no rows pinned.
        .SectionField = -1,
        .KindField = -1,
        .IdFields = {},
    };
    return fields;
}

}  // namespace

// The order of the steps matters: the find bar's tab order needs the tree, the menus and the
// layout need the actions, the find bar and the tree, and Refresh touches the Edit menu, the find
// bar and the status label, so it comes last.
TfrmTypesList::TfrmTypesList(TTypesContext& context, IFileSystem& fileSystem, QWidget* parent)
    : QDialog(parent), context_(context), groups_(context, fileSystem), find_(TypeFindFields()) {
    setObjectName(QStringLiteral("frmTypesList"));
    setWindowTitle(ToQString(Texts::TypesListCaption));
    setProperty("helpContext", HelpContext::TypesListContents);
    CreateActions();
    CreateTree();
    CreateFindBar();
    CreateMenus();
    resize(560, 600);
    Refresh();
    tlTypes->setFocus();
}

TfrmTypesList::~TfrmTypesList() {
    // The tree goes before the model it shows.
    delete tlTypes;
    // Both are children of the dialog, which would otherwise delete them in its base destructor,
    // after groups_, which the model refers to, is gone. A child deleted here leaves its parent's
    // list, so it is not deleted twice.
    delete mdlTypes;
}

// Shared by the model, for the cells, and by the tree, for the branch area, so that a group row
// has one colour across its width.
QColor TfrmTypesList::GroupBackground() {
    return QColor(0, 0, 128);  // navy
}

QColor TfrmTypesList::GroupText() {
    return QColor(Qt::white);
}

QTreeView& TfrmTypesList::Tree() const {
    return *tlTypes;
}

QAbstractItemModel& TfrmTypesList::Model() const {
    return *mdlTypes;
}

QString TfrmTypesList::StatusText() const {
    return lblStatus->text();
}

// A name that no type has gives an invalid index, which callers have to test for.
QModelIndex TfrmTypesList::IndexOf(const std::string& name, int column) const {
    const auto place = groups_.Find(name);
    return place ? mdlTypes->IndexOf(*place, column) : QModelIndex();
}

// Brings a type into sight and makes it current; an unknown name changes nothing.
void TfrmTypesList::SelectType(const std::string& name) {
    const QModelIndex at = IndexOf(name);
    if (!at.isValid())
        return;
    // The find may have hidden the row itself or its whole group. Hiding is then switched off for
    // all rows, while the search text stays in force for the count and for stepping.
    if (tlTypes->isRowHidden(at.row(), at.parent()) ||
        tlTypes->isRowHidden(at.parent().row(), QModelIndex())) {
        barFind->SetHideOthers(false);
        ApplyFind();
    }
    tlTypes->expand(at.parent());
    tlTypes->setCurrentIndex(at);
    tlTypes->scrollTo(at);
}

// ---- Creation -----------------------------------------------------------------

void TfrmTypesList::CreateActions() {
    using namespace HelpContext;
    actnSave = MakeCommand(this, "actnSave", Texts::MenuSave, TypesSave, QKeySequence("Ctrl+S"));
    actnExit = MakeCommand(this, "actnExit", Texts::MenuExit, Exit, QKeySequence("Alt+F4"));
    actnNew = MakeCommand(this, "actnNew", Texts::MenuNewType, TypesNew, QKeySequence("Ctrl+Ins"));
    actnDelete =
        MakeCommand(this, "actnDelete", Texts::MenuDelete, TypesDelete, QKeySequence("Ctrl+Del"));
    actnEdit = MakeCommand(this, "actnEdit", Texts::MenuShowProperties, TypesProperties);
    actnFind = MakeCommand(this, "actnFind", Texts::MenuFind, Find, QKeySequence("Ctrl+F"));
    actnFindNext =
        MakeCommand(this, "actnFindNext", Texts::MenuFindNext, Find, QKeySequence(Qt::Key_F3));
    actnFindPrevious = MakeCommand(this, "actnFindPrevious", Texts::MenuFindPrevious, Find,
                                   QKeySequence(Qt::SHIFT | Qt::Key_F3));
    // On the window too: the Edit menu is disabled on a group row, the find is not.
    addActions({actnFind, actnFindNext, actnFindPrevious});
    actnHelpContents = MakeCommand(this, "actnHelpContents", Texts::MenuHelpContents, None,
                                   QKeySequence(Qt::Key_F1));
    actnWhatsThis = MakeCommand(this, "actnWhatsThis", Texts::MenuWhatsThis, None);

    auto* st = style();
    actnSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actnNew->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    actnDelete->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    actnEdit->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));

    connect(actnSave, &QAction::triggered, this, [this] { actnSaveExecute(); });
    // Closing a visible dialog goes through reject() to done(), so Exit meets the same question
    // about closing as the window's own close button.
    connect(actnExit, &QAction::triggered, this, &QWidget::close);
    connect(actnNew, &QAction::triggered, this, [this] { actnNewExecute(); });
    connect(actnDelete, &QAction::triggered, this, [this] { actnDeleteExecute(); });
    connect(actnEdit, &QAction::triggered, this, [this] { actnEditExecute(); });
    connect(actnFind, &QAction::triggered, this, [this] { ShowFind(); });
    connect(actnFindNext, &QAction::triggered, this, [this] { FindStep(1); });
    connect(actnFindPrevious, &QAction::triggered, this, [this] { FindStep(-1); });
    connect(actnHelpContents, &QAction::triggered, this,
            [this] { context_.Windows.Help(HelpContext::TypesListContents); });
    connect(actnWhatsThis, &QAction::triggered, this, [this] { context_.Windows.WhatsThis(); });
}

void TfrmTypesList::CreateTree() {
    mdlTypes = new TTypesListModel(groups_, context_.Messages, this);
    tlTypes = new TTypesTree(this);
    tlTypes->setObjectName(QStringLiteral("tlTypes"));
    tlTypes->setModel(mdlTypes);
    // Lets the view measure one row and take that height for the rest, which holds as long as no
    // row is given a height of its own.
    tlTypes->setUniformRowHeights(true);
    tlTypes->setSelectionMode(QAbstractItemView::SingleSelection);
    tlTypes->setSelectionBehavior(QAbstractItemView::SelectRows);
    tlTypes->setAllColumnsShowFocus(true);
    // A double click opens the type; a click on the focused cell or F2 edits it.
    tlTypes->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    tlTypes->header()->setStretchLastSection(true);
    tlTypes->header()->setSectionsMovable(false);
    tlTypes->header()->resizeSection(0, 270);
    tlTypes->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the coordinates of the viewport, not of the tree with its header, so it
    // is mapped from there. popupTypes is created later, in CreateMenus, and is looked up when the
    // signal comes.
    connect(tlTypes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupTypes->popup(tlTypes->viewport()->mapToGlobal(at)); });
    // After the view has finished with the click, so that a cell edit it had
    // scheduled for a single click is called off before the editor opens.
    connect(
        tlTypes, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { tlTypesDblClick(index); }, Qt::QueuedConnection);
    // setModel gives the view a new selection model, so this connection has to come after it, and
    // would have to be made again if another model were set.
    connect(tlTypes->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { tlTypesChangeNode(); });
}

// The menus, the tool bar and the popup share the same action objects, so enabling or disabling an
// action once changes it in all of them.
void TfrmTypesList::CreateMenus() {
    barMenu = new QMenuBar(this);
    barMenu->setObjectName(QStringLiteral("barMenu"));
    barMenu->setWindowTitle(ToQString(Texts::MenuBarCaption));
    auto* file = barMenu->addMenu(ToQString(Texts::MenuFile));
    file->addAction(actnSave);
    file->addSeparator();
    file->addAction(actnExit);
    mnuEdit = barMenu->addMenu(ToQString(Texts::MenuEdit));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->addAction(actnNew);
    mnuEdit->addAction(actnDelete);
    mnuEdit->addSeparator();
    mnuEdit->addAction(actnEdit);
    mnuEdit->addSeparator();
    mnuEdit->addAction(actnFind);
    mnuEdit->addAction(actnFindNext);
    mnuEdit->addAction(actnFindPrevious);
    auto* help = barMenu->addMenu(ToQString(Texts::MenuHelp));
    help->addAction(actnHelpContents);
    help->addAction(actnWhatsThis);

    barStandard = new QToolBar(ToQString(Texts::ToolBarCaption), this);
    barStandard->setObjectName(QStringLiteral("barStandard"));
    barStandard->addAction(actnSave);
    barStandard->addSeparator();
    barStandard->addAction(actnNew);
    barStandard->addAction(actnDelete);
    barStandard->addSeparator();
    barStandard->addAction(actnEdit);

    popupTypes = new QMenu(this);
    popupTypes->setObjectName(QStringLiteral("popupTypes"));
    popupTypes->addAction(actnDelete);
    popupTypes->addAction(actnNew);
    popupTypes->addSeparator();
    popupTypes->addAction(actnEdit);
    // Where the whole Edit menu is off, on a group row, the find is not.
    popupTypes->addSeparator();
    popupTypes->addAction(actnFind);
    popupTypes->addAction(actnFindNext);
    popupTypes->addAction(actnFindPrevious);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("stbTypes"));
    status->setSizeGripEnabled(false);
    lblStatus = new QLabel(status);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    status->addWidget(lblStatus, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(barMenu);
    layout->addWidget(barStandard);
    layout->addWidget(barFind);
    layout->addWidget(tlTypes, 1);
    layout->addWidget(status);
}

// ---- Rows -----------------------------------------------------------------------

void TfrmTypesList::Refresh() {
    // Painting is held back until the rows, the open groups, the focus and the hidden rows are all
    // restored, so that the steps between do not flicker.
    tlTypes->setUpdatesEnabled(false);
    std::optional<std::string> focused;
    if (const auto place = FocusedPlace())
        focused = groups_.Rows(place->Group).at(place->Row).Name;
    // The number of groups is fixed, so their open state can be kept by number, unlike the focused
    // type, whose row may move.
    std::array<bool, TTypeGroups::Count> expanded{};
    for (int g = 0; g < TTypeGroups::Count; ++g)
        expanded[g] = tlTypes->isExpanded(mdlTypes->index(g, 0));

    // The focused name and the open groups have to be read before this, as the reset clears both
    // from the tree.
    mdlTypes->Rebuild([this] { groups_.Refresh(); });
    findHid_ = false;  // the tree forgets its hidden rows with the reset

    for (int g = 0; g < TTypeGroups::Count; ++g) {
        // The spanning of a caption over both columns belongs to the view and is lost with the
        // reset, so it is set again for each group.
        tlTypes->setFirstColumnSpanned(g, QModelIndex(), true);
        if (expanded[g])
            tlTypes->expand(mdlTypes->index(g, 0));
    }
    // A focused group row is not looked for: only types are found again.
    if (focused)
        if (const auto place = groups_.Find(*focused))
            tlTypes->setCurrentIndex(mdlTypes->IndexOf(*place));
    // The rows are new: the find hides and counts them again, the type the
    // user worked on staying in sight.
    ApplyFind(FocusedPlace());
    tlTypes->setUpdatesEnabled(true);
    // A reset clears the current index without a currentChanged signal. When no row becomes
    // current again, for example after a deletion, this call is what disables the commands for a
    // type.
    tlTypesChangeNode();
}

// No place when nothing is current or when a group row is.
std::optional<TTypeRowPlace> TfrmTypesList::FocusedPlace() const {
    return TTypesListModel::PlaceOf(tlTypes->currentIndex());
}

// Delete and Properties need a type to work on. New stays enabled as an action, so on a group row
// it is still offered by the tool bar and the popup while the Edit menu is off.
void TfrmTypesList::tlTypesChangeNode() {
    const bool typeRow = FocusedPlace().has_value();
    actnDelete->setEnabled(typeRow);
    actnEdit->setEnabled(typeRow);
    mnuEdit->setEnabled(typeRow);
}

// The index serves only to tell a type from a group; the command then works on the focused row,
// which the double click has made current.
void TfrmTypesList::tlTypesDblClick(const QModelIndex& index) {
    // A group row opens and closes by itself.
    if (TTypesListModel::PlaceOf(index))
        actnEditExecute();
}

// ---- Finding types: the find bar --------------------------------------------------------

void TfrmTypesList::CreateFindBar() {
    barFind = new TFindBar(this, TypeFindFields());
    barFind->hide();
    QWidget::setTabOrder(barFind->LastControl(), tlTypes);
    connect(barFind, &TFindBar::Changed, this, [this] { FindChanged(); });
    connect(barFind, &TFindBar::FindNext, this, [this] { FindStep(1); });
    connect(barFind, &TFindBar::FindPrevious, this, [this] { FindStep(-1); });
    connect(barFind, &TFindBar::CloseRequested, this, [this] { CloseFind(); });
}

// One matching cell is enough. Callers ask only while a search is active.
bool TfrmTypesList::TypeMatches(int group, int row) const {
    const TTypeRow& type = groups_.Rows(group).at(row);
    return find_.CellMatches(cellName, type.Name) ||
           find_.CellMatches(cellDescription, type.Description);
}

// Runs on each change in the find bar. The text has to convert to the code page and then be
// accepted as a query; a failure at either step shows its error and returns before ApplyFind, so
// rows and count still belong to the last accepted query.
void TfrmTypesList::FindChanged() {
    const QString typed = barFind->Text();
    std::string text;
    if (!FromQString(typed, text)) {
        // No type can hold it; the rows stay as they were.
        barFind->ShowError(ToQString(Format(Texts::CharNotInCodePage, {ForeignCharCode(typed)})));
        return;
    }
    if (!find_.SetQuery(text, barFind->Column(), CompileFindRegex)) {
        // The last good text stays in force while the expression is being typed.
        barFind->ShowError(ToQString(find_.Error()));
        return;
    }
    barFind->ShowError({});
    ApplyFind();
}

// Brings the hidden rows of the tree in line with the query and the bar's hide option. `keep`
// names a type that stays visible even if it does not match, as Refresh asks for the one being
// worked on. An open cell edit is stored first, so that matching sees the new text and no editor
// sits on a row about to be hidden.
void TfrmTypesList::ApplyFind(std::optional<TTypeRowPlace> keep) {
    tlTypes->CommitEdit();
    const bool hide = find_.Active() && barFind->HideOthers();
    // With nothing to hide and nothing hidden from before, the walk over all rows is spared. If
    // rows are still hidden, the walk has to run once more to show them.
    if (!hide && !findHid_) {
        UpdateStatus();
        return;
    }
    findHid_ = hide;
    std::optional<TTypeRowPlace> firstShown;
    for (int g = 0; g < TTypeGroups::Count; ++g) {
        const QModelIndex group = mdlTypes->index(g, 0);
        const int rows = static_cast<int>(groups_.Rows(g).size());
        bool any = false;
        for (int r = 0; r < rows; ++r) {
            // Without hiding, every row counts as shown, so the same loop also undoes an earlier
            // hiding. A kept row counts for its group too: a group whose one visible type is the
            // kept one stays visible and opens.
            const bool shown = !hide || TypeMatches(g, r) || (keep && *keep == TTypeRowPlace{g, r});
            tlTypes->setRowHidden(r, group, !shown);
            if (shown && !firstShown)
                firstShown = TTypeRowPlace{g, r};
            any = any || shown;
        }
        // A group without a type found goes too; one with types found opens.
        tlTypes->setRowHidden(g, QModelIndex(), hide && !any);
        if (hide && any)
            tlTypes->expand(group);
    }
    // The focus does not stay on a hidden row, or on no row while types are
    // found: the first type shown takes it, as on the grids.
    const QModelIndex current = tlTypes->currentIndex();
    // The focus moves when there is none, when its own row is hidden, or when it is a type in a
    // hidden group. A visible group row keeps it. If no type is shown at all, the current index is
    // cleared, which also disables the commands for a type.
    if (hide && (!current.isValid() || tlTypes->isRowHidden(current.row(), current.parent()) ||
                 (current.parent().isValid() &&
                  tlTypes->isRowHidden(current.parent().row(), QModelIndex()))))
        tlTypes->setCurrentIndex(firstShown ? mdlTypes->IndexOf(*firstShown) : QModelIndex());
    UpdateStatus();
}

// With a search active, the count covers all types, hidden or not, so it does not depend on the
// hide option: groups of 3 and 2 types with 2 matches give 2 found of 5. A kept row that does not
// match is not counted as found.
void TfrmTypesList::UpdateStatus() {
    if (!find_.Active()) {
        lblStatus->setText(ToQString(groups_.StatusText()));
        return;
    }
    int found = 0, all = 0;
    for (int g = 0; g < TTypeGroups::Count; ++g) {
        const int rows = static_cast<int>(groups_.Rows(g).size());
        all += rows;
        for (int r = 0; r < rows; ++r)
            found += TypeMatches(g, r) ? 1 : 0;
    }
    lblStatus->setText(
        ToQString(Format(Texts::TypesFindCount, {std::to_string(found), std::to_string(all)})));
}

void TfrmTypesList::ShowFind() {
    barFind->show();
    barFind->FocusText();
}

// Every type is shown again and the focused one stays.
void TfrmTypesList::CloseFind() {
    barFind->ClearText();
    // The query has to be cleared before ApplyFind, which then sees no active search and shows the
    // hidden rows again.
    find_.Clear();
    barFind->hide();
    ApplyFind();
    tlTypes->setFocus();
    tlTypes->scrollTo(tlTypes->currentIndex());
}

// In display order, round the end, as on the grids; a type in a closed
// group is found too and its group opens.
void TfrmTypesList::FindStep(int step) {
    // Without a search text there is nothing to step to, so the bar is opened for typing one.
    if (!find_.Active()) {
        ShowFind();
        return;
    }
    // `places` collects the types the find has not hidden, from top to bottom, and `order` is
    // simply 0, 1, 2 and so on over them, the form NextMatch takes. isRowHidden does not tell of
    // closed groups, so their types are included.
    std::vector<TTypeRowPlace> places;
    std::vector<int> order;
    for (int g = 0; g < TTypeGroups::Count; ++g) {
        const QModelIndex group = mdlTypes->index(g, 0);
        const int rows = static_cast<int>(groups_.Rows(g).size());
        for (int r = 0; r < rows; ++r)
            if (!tlTypes->isRowHidden(r, group)) {
                order.push_back(static_cast<int>(places.size()));
                places.push_back({g, r});
            }
    }
    const QModelIndex current = tlTypes->currentIndex();
    // -1 stands for no starting point, and stays when no row is current.
    int from = -1;
    if (const auto place = FocusedPlace()) {
        const auto it = std::find(places.begin(), places.end(), *place);
        if (it != places.end())
            from = static_cast<int>(it - places.begin());
    } else if (current.isValid()) {
        // A group row: the next type is its first, the previous one before it.
        const auto it = std::find_if(places.begin(), places.end(), [&](const TTypeRowPlace& p) {
            return p.Group >= current.row();
        });
        // Say group 0 has types 0 to 2, group 1 is empty and group 2 has types 3 and 4. On the row
        // of group 1 the search finds 3: a step forward starts from 2 and goes on to 3, a step
        // back starts from 3 and goes to 2. On a last, empty group a step back would start past
        // the end, at 5, and becomes -1.
        from = static_cast<int>(it - places.begin()) - (step > 0 ? 1 : 0);
        if (from >= static_cast<int>(places.size()))
            from = -1;
    }
    const int found = NextMatch(order, from, step,
                                [&](int i) { return TypeMatches(places[i].Group, places[i].Row); });
    // No type matches: the focus stays where it is and a beep says so.
    if (found < 0) {
        QApplication::beep();
        return;
    }
    const QModelIndex at = mdlTypes->IndexOf(places[found]);
    tlTypes->expand(at.parent());
    tlTypes->setCurrentIndex(at);
    tlTypes->scrollTo(at);
}

// ---- Commands -------------------------------------------------------------------

void TfrmTypesList::actnNewExecute() {
    tlTypes->CommitEdit();
    std::string name;
    context_.Windows.NewType(context_, name);
    // Runs whatever came of the wizard, as its outcome is not asked for here.
    Refresh();
}

void TfrmTypesList::actnEditExecute() {
    tlTypes->CommitEdit();
    const auto place = FocusedPlace();
    if (!place)
        return;
    // The place is read after the commit and not used again after this call, since the editor may
    // have changed the type and the rows are then rebuilt.
    context_.Windows.EditType(context_, *groups_.Rows(place->Group).at(place->Row).Type);
    Refresh();
}

void TfrmTypesList::actnDeleteExecute() {
    tlTypes->CommitEdit();
    const auto place = FocusedPlace();
    // The rows are rebuilt only if the groups report the deletion as done; otherwise the tree is
    // left as it is.
    if (place && groups_.Delete(*place))
        Refresh();
}

void TfrmTypesList::actnSaveExecute() {
    // A cell still being typed in has not reached the groups yet; without the commit its text
    // would be missing from what is saved.
    tlTypes->CommitEdit();
    groups_.Save();
}

// Accepting, rejecting and closing a QDialog all end here. The open cell is stored first, so that
// QueryClose knows of the last change; when it returns false, the window stays open.
void TfrmTypesList::done(int result) {
    tlTypes->CommitEdit();
    if (!groups_.QueryClose())
        return;
    QDialog::done(result);
}
