#include "ui/types/TypesList.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "types/PropTypeSupport.h"
#include "ui/Commands.h"

#include <QAbstractItemModel>
#include <QAction>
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
#include <array>
#include <functional>

// Two levels over the groups: the twelve group rows (internal id 0) and the
// type rows under them (internal id: the group's number plus one). Only the
// rows on the screen are ever asked for, so a list of any length costs the
// same to show.
class TTypesListModel : public QAbstractItemModel {
public:
    TTypesListModel(TTypeGroups& groups, IMessages& messages, QObject* parent)
        : QAbstractItemModel(parent), groups_(groups), messages_(messages) {}

    void Rebuild(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    static std::optional<TTypeRowPlace> PlaceOf(const QModelIndex& index) {
        if (!index.isValid() || index.internalId() == 0)
            return std::nullopt;
        return TTypeRowPlace{static_cast<int>(index.internalId()) - 1, index.row()};
    }
    QModelIndex IndexOf(const TTypeRowPlace& place, int column = 0) const {
        return index(place.Row, column, index(place.Group, 0));
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (!hasIndex(row, column, parent))
            return {};
        if (!parent.isValid())
            return createIndex(row, column, quintptr(0));
        return createIndex(row, column, quintptr(parent.row() + 1));
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid() || child.internalId() == 0)
            return {};
        return createIndex(static_cast<int>(child.internalId()) - 1, 0, quintptr(0));
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (!parent.isValid())
            return TTypeGroups::Count;
        if (parent.internalId() != 0 || parent.column() != 0)
            return 0;
        return static_cast<int>(groups_.Rows(parent.row()).size());
    }
    int columnCount(const QModelIndex& = {}) const override { return 2; }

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

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (PlaceOf(index))
            f |= Qt::ItemIsEditable;
        return f;
    }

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
        if (index.parent().isValid()) {
            QTreeView::drawBranches(painter, rect, index);
            return;
        }
        painter->save();
        painter->fillRect(rect, TfrmTypesList::GroupBackground());
        if (model()->hasChildren(index)) {
            const QPointF c =
                QRectF(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height())
                    .center();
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

TfrmTypesList::TfrmTypesList(TTypesContext& context, IFileSystem& fileSystem, QWidget* parent)
    : QDialog(parent), context_(context), groups_(context, fileSystem) {
    setObjectName(QStringLiteral("frmTypesList"));
    setWindowTitle(ToQString(Texts::TypesListCaption));
    setProperty("helpContext", HelpContext::TypesListContents);
    CreateActions();
    CreateTree();
    CreateMenus();
    resize(560, 600);
    Refresh();
    tlTypes->setFocus();
}

TfrmTypesList::~TfrmTypesList() {
    // The tree goes before the model it shows.
    delete tlTypes;
    delete mdlTypes;
}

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

QModelIndex TfrmTypesList::IndexOf(const std::string& name, int column) const {
    const auto place = groups_.Find(name);
    return place ? mdlTypes->IndexOf(*place, column) : QModelIndex();
}

void TfrmTypesList::SelectType(const std::string& name) {
    const QModelIndex at = IndexOf(name);
    if (!at.isValid())
        return;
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
    actnHelpContents = MakeCommand(this, "actnHelpContents", Texts::MenuHelpContents, None,
                                   QKeySequence(Qt::Key_F1));
    actnWhatsThis = MakeCommand(this, "actnWhatsThis", Texts::MenuWhatsThis, None);

    auto* st = style();
    actnSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    actnNew->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    actnDelete->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    actnEdit->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));

    connect(actnSave, &QAction::triggered, this, [this] { actnSaveExecute(); });
    connect(actnExit, &QAction::triggered, this, &QWidget::close);
    connect(actnNew, &QAction::triggered, this, [this] { actnNewExecute(); });
    connect(actnDelete, &QAction::triggered, this, [this] { actnDeleteExecute(); });
    connect(actnEdit, &QAction::triggered, this, [this] { actnEditExecute(); });
    connect(actnHelpContents, &QAction::triggered, this,
            [this] { context_.Windows.Help(HelpContext::TypesListContents); });
    connect(actnWhatsThis, &QAction::triggered, this, [this] { context_.Windows.WhatsThis(); });
}

void TfrmTypesList::CreateTree() {
    mdlTypes = new TTypesListModel(groups_, context_.Messages, this);
    tlTypes = new TTypesTree(this);
    tlTypes->setObjectName(QStringLiteral("tlTypes"));
    tlTypes->setModel(mdlTypes);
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
    connect(tlTypes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupTypes->popup(tlTypes->viewport()->mapToGlobal(at)); });
    // After the view has finished with the click, so that a cell edit it had
    // scheduled for a single click is called off before the editor opens.
    connect(
        tlTypes, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { tlTypesDblClick(index); }, Qt::QueuedConnection);
    connect(tlTypes->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { tlTypesChangeNode(); });
}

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
    layout->addWidget(tlTypes, 1);
    layout->addWidget(status);
}

// ---- Rows -----------------------------------------------------------------------

void TfrmTypesList::Refresh() {
    tlTypes->setUpdatesEnabled(false);
    std::optional<std::string> focused;
    if (const auto place = FocusedPlace())
        focused = groups_.Rows(place->Group).at(place->Row).Name;
    std::array<bool, TTypeGroups::Count> expanded{};
    for (int g = 0; g < TTypeGroups::Count; ++g)
        expanded[g] = tlTypes->isExpanded(mdlTypes->index(g, 0));

    mdlTypes->Rebuild([this] { groups_.Refresh(); });

    for (int g = 0; g < TTypeGroups::Count; ++g) {
        tlTypes->setFirstColumnSpanned(g, QModelIndex(), true);
        if (expanded[g])
            tlTypes->expand(mdlTypes->index(g, 0));
    }
    // A focused group row is not looked for: only types are found again.
    if (focused)
        if (const auto place = groups_.Find(*focused))
            tlTypes->setCurrentIndex(mdlTypes->IndexOf(*place));
    tlTypes->setUpdatesEnabled(true);
    lblStatus->setText(ToQString(groups_.StatusText()));
    tlTypesChangeNode();
}

std::optional<TTypeRowPlace> TfrmTypesList::FocusedPlace() const {
    return TTypesListModel::PlaceOf(tlTypes->currentIndex());
}

void TfrmTypesList::tlTypesChangeNode() {
    const bool typeRow = FocusedPlace().has_value();
    actnDelete->setEnabled(typeRow);
    actnEdit->setEnabled(typeRow);
    mnuEdit->setEnabled(typeRow);
}

void TfrmTypesList::tlTypesDblClick(const QModelIndex& index) {
    // A group row opens and closes by itself.
    if (TTypesListModel::PlaceOf(index))
        actnEditExecute();
}

// ---- Commands -------------------------------------------------------------------

std::optional<TTypeRowPlace> TfrmTypesList::CommandPlace() {
    tlTypes->CommitEdit();
    // A window opened from the list may have replaced the types and not yet
    // returned (its closed event loop runs on until it does): the rows follow
    // the types before the command reaches one.
    if (groups_.Stale())
        Refresh();
    return FocusedPlace();
}

void TfrmTypesList::actnNewExecute() {
    tlTypes->CommitEdit();
    std::string name;
    context_.Windows.NewType(context_, name);
    Refresh();
}

void TfrmTypesList::actnEditExecute() {
    const auto place = CommandPlace();
    if (!place)
        return;
    context_.Windows.EditType(context_, *groups_.Rows(place->Group).at(place->Row).Type);
    Refresh();
}

void TfrmTypesList::actnDeleteExecute() {
    const auto place = CommandPlace();
    if (place && groups_.Delete(*place))
        Refresh();
}

void TfrmTypesList::actnSaveExecute() {
    tlTypes->CommitEdit();
    groups_.Save();
}

void TfrmTypesList::done(int result) {
    tlTypes->CommitEdit();
    if (!groups_.QueryClose())
        return;
    QDialog::done(result);
}
