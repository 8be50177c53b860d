#include "ui/main/ProblemsPanel.h"

#include "base/Texts.h"
#include "platform/Files.h"
#include "platform/qt/QtText.h"
#include "rows/ModelChange.h"
#include "shell/Settings.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <optional>

namespace {

// The values are the column numbers of the view, and the captions in headerData stand in the same
// order. ColumnCount stays last, so that it equals the number of columns.
enum TProblemColumn : int { colKind, colFile, colPlace, colText, ColumnCount };

// The same problem after a refill: the list is rebuilt, so it is found
// again by what it says.
bool SameProblem(const TProblem& a, const TProblem& b) {
    // Problems that agree in all four fields cannot be told apart; Refill takes the first one that
    // matches.
    return a.File == b.File && a.Place == b.Place && a.Kind == b.Kind && a.Text == b.Text;
}

}  // namespace

// The rows are a copy of the list, taken when it changed; only the rows on
// the screen are asked for their texts.
class TProblemsModel : public QAbstractTableModel {
public:
    // The panel's style draws the warning icon.
    TProblemsModel(const TSettings& settings, QWidget* panel)
        : QAbstractTableModel(panel), settings_(settings), panel_(panel) {}

    const std::vector<TProblem>& Rows() const { return rows_; }
    void SetRows(const std::vector<TProblem>& rows) {
        // The reset makes the view forget its current index, which is why Refill notes the focused
        // row before it calls this and sets it again after.
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no rows below its rows: 0 for a valid parent keeps the tree view flat.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const TProblem& p = rows_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DecorationRole && index.column() == colKind)
            return WarningIcon();
        if (role == Qt::ToolTipRole) {
            if (index.column() == colFile)
                return PathToQString(FilePath(p.File));
            if (index.column() == colText)
                return ToQString(p.Text);
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case colKind:
            return ToQString(ProblemKindName(p.Kind));
        case colFile:
            return PathToQString(Files::ExtractFileName(FilePath(p.File)));
        case colPlace:
            return ToQString(p.Place);
        case colText:
            return ToQString(p.Text);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Indexed by column, so a new column needs its caption at the same place as in the enum.
        static constexpr const char* Captions[ColumnCount] = {
            Texts::ProblemsColumnKind, Texts::ProblemsColumnFile, Texts::ProblemsColumnPlace,
            Texts::ProblemsColumnText};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= ColumnCount)
            return {};
        return ToQString(Captions[section]);
    }

private:
    // Fetched when the first problem is shown: the style searches the icon
    // theme for it, which the start need not wait for.
    const QIcon& WarningIcon() const {
        if (!warning_)
            warning_ = panel_->style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return *warning_;
    }

    // The file as the settings name it, or its usual name when they name none.
    std::string FilePath(TRefFile file) const {
        // Looked up at each call and not kept with the rows, so a path changed in the settings
        // shows at the next repaint without a refill.
        const std::string& path = settings_.Path(file);
        return path.empty() ? RefFileInfo(file).defaultFile : path;
    }

    const TSettings& settings_;
    std::vector<TProblem> rows_;
    const QWidget* panel_;
    mutable std::optional<QIcon> warning_;
};

TProblemsPanel::TProblemsPanel(const TSettings& settings, QWidget* parent)
    : QDockWidget(ToQString(Texts::ProblemsCaption), parent) {
    setObjectName(QStringLiteral("dockProblems"));
    mdlProblems = new TProblemsModel(settings, this);

    lvProblems = new QTreeView(this);
    lvProblems->setObjectName(QStringLiteral("lvProblems"));
    lvProblems->setModel(mdlProblems);
    lvProblems->setRootIsDecorated(false);
    lvProblems->setUniformRowHeights(true);
    lvProblems->setAllColumnsShowFocus(true);
    lvProblems->setAlternatingRowColors(true);
    lvProblems->setSelectionMode(QAbstractItemView::SingleSelection);
    lvProblems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvProblems->setFocusPolicy(Qt::StrongFocus);
    QHeaderView* header = lvProblems->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    const QFontMetrics metrics = lvProblems->fontMetrics();
    const int em = metrics.horizontalAdvance(QLatin1Char('M'));
    // The kind column fits the longest kind beside its icon.
    int kindWidth = 0;
    for (TProblemKind kind :
         {TProblemKind::NoType, TProblemKind::UnusedType, TProblemKind::OrphanCompat,
          TProblemKind::CaseDuplicate, TProblemKind::MissingRuleTag})
        kindWidth =
            std::max(kindWidth, metrics.horizontalAdvance(ToQString(ProblemKindName(kind))));
    header->resizeSection(colKind,
                          kindWidth + style()->pixelMetric(QStyle::PM_SmallIconSize) + 2 * em);
    header->resizeSection(colFile, 9 * em);
    header->resizeSection(colPlace, 16 * em);
    // A few rows under the header at the least, however the font is.
    lvProblems->setMinimumHeight(4 * metrics.height());
    setWidget(lvProblems);
    setFocusProxy(lvProblems);

    // A double click, and Enter on the focused row, activate the row.
    connect(lvProblems, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < static_cast<int>(Shown().size()))
            emit Activated(Shown()[static_cast<std::size_t>(index.row())]);
    });
}

TProblemsPanel::~TProblemsPanel() {
    // The view goes before the model it shows.
    delete lvProblems;
    // Deleting a child takes it off its parent's list, so the base class does not delete either of
    // them a second time.
    delete mdlProblems;
}

const std::vector<TProblem>& TProblemsPanel::Shown() const {
    return mdlProblems->Rows();
}

void TProblemsPanel::FindAll(const THTMLReference& ref) {
    // The finder is bound to the reference it was made with, so only a different object calls for
    // a new finder; for the same one, FindAll below searches again with the finder at hand.
    if (!problems_ || ref_ != &ref) {
        problems_ = std::make_unique<TProblems>(ref);
        ref_ = &ref;
    }
    problems_->FindAll();
    Refill(*problems_);
}

void TProblemsPanel::Changed(const TModelChange& change) {
    if (!problems_)
        return;
    switch (change.What) {
    case TModelChange::TWhat::Entry:
        // A rename touches two names: going from A to B, problems may end under A and begin under
        // B, so both are looked at. With the name unchanged, one call is enough.
        problems_->EntryChanged(change.Kind, change.OldName);
        if (change.NewName != change.OldName)
            problems_->EntryChanged(change.Kind, change.NewName);
        break;
    case TModelChange::TWhat::Style:
        problems_->StyleChanged(change.OldName);
        if (change.NewName != change.OldName)
            problems_->StyleChanged(change.NewName);
        break;
    case TModelChange::TWhat::Many:
        // Such a change names no single entry or style to look at, so everything is searched
        // again.
        problems_->FindAll();
        break;
    }
    // Cheap when the change made no difference to the list, since Refill then returns on the equal
    // generation.
    Refill(*problems_);
}

void TProblemsPanel::Drop() {
    problems_.reset();
    ref_ = nullptr;
    Clear();
}

void TProblemsPanel::Refill(const TProblems& problems) {
    // The list is brought up to date when asked for, which may change the
    // generation: it is read first.
    const std::vector<TProblem>& list = problems.List();
    if (filled_ && problems.Generation() == generation_)
        return;
    const QModelIndex current = lvProblems->currentIndex();
    // A copy and not a reference, since SetRows replaces the row it is taken from.
    std::optional<TProblem> focused;
    if (current.isValid())
        focused = Shown()[static_cast<std::size_t>(current.row())];
    const int row = current.isValid() ? current.row() : -1;
    const int scrolled = lvProblems->verticalScrollBar()->value();
    const int column = current.isValid() ? current.column() : 0;

    mdlProblems->SetRows(list);
    generation_ = problems.Generation();
    filled_ = true;

    if (focused && !list.empty()) {
        // If row 4 of five was focused and its problem is gone, no match leaves -1, and min(4, 3)
        // picks the last of the four rows left.
        int again = -1;
        for (std::size_t i = 0; i < list.size() && again < 0; ++i)
            if (SameProblem(list[i], *focused))
                again = static_cast<int>(i);
        // Gone (mended, most likely): the problem that took its place.
        if (again < 0)
            again = std::min(row, static_cast<int>(list.size()) - 1);
        lvProblems->setCurrentIndex(mdlProblems->index(again, column));
    }
    // The old position comes back first, because setting the current index may have scrolled;
    // scrollTo then moves the view only as far as the current row needs.
    lvProblems->verticalScrollBar()->setValue(scrolled);
    if (lvProblems->currentIndex().isValid())
        lvProblems->scrollTo(lvProblems->currentIndex());
}

void TProblemsPanel::Clear() {
    mdlProblems->SetRows({});
    // generation_ keeps its old value, so this flag alone makes the next Refill copy the list when
    // the generation has not moved.
    filled_ = false;
}
