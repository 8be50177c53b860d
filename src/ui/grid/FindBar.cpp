#include "ui/grid/FindBar.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/Collation.h"
#include "platform/qt/QtText.h"
#include "rows/RowSet.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

TFindBar::TFindBar(QWidget* parent, const TFindFields& fields) : QWidget(parent), fields_(fields) {
    setObjectName(QStringLiteral("barFind"));
    setProperty("helpContext", HelpContext::FindText);

    lblFind = new QLabel(ToQString(Texts::FindLabel), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setProperty("helpContext", HelpContext::FindText);
    tip_ = ToQString(Texts::FindFieldTip);
    edtFind->setToolTip(tip_);
    edtFind->installEventFilter(this);
    lblFind->setBuddy(edtFind);

    lblFindColumn = new QLabel(ToQString(Texts::FindColumnLabel), this);
    lblFindColumn->setObjectName(QStringLiteral("lblFindColumn"));
    cboxFindColumn = new QComboBox(this);
    cboxFindColumn->setObjectName(QStringLiteral("cboxFindColumn"));
    cboxFindColumn->setProperty("helpContext", HelpContext::FindColumn);
    for (const TFindChoice& choice : fields_.Choices)
        cboxFindColumn->addItem(ToQString(choice.Caption));
    lblFindColumn->setBuddy(cboxFindColumn);

    chkHideOthers = new QCheckBox(ToQString(Texts::FindHideOthers), this);
    chkHideOthers->setObjectName(QStringLiteral("chkHideOthers"));
    chkHideOthers->setProperty("helpContext", HelpContext::FindHideOthers);

    lblFindError = new QLabel(this);
    lblFindError->setObjectName(QStringLiteral("lblFindError"));
    lblFindError->setTextFormat(Qt::PlainText);
    lblFindError->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(lblFind);
    // The field keeps its width when a reason shows up beside it.
    edtFind->setMinimumWidth(edtFind->fontMetrics().averageCharWidth() * 36);
    layout->addWidget(edtFind, 1);
    layout->addSpacing(8);
    layout->addWidget(lblFindColumn);
    layout->addWidget(cboxFindColumn);
    layout->addSpacing(8);
    layout->addWidget(chkHideOthers);
    layout->addSpacing(8);
    layout->addWidget(lblFindError);
    layout->addStretch(1);
    setTabOrder(edtFind, cboxFindColumn);
    setTabOrder(cboxFindColumn, chkHideOthers);

    connect(edtFind, &QLineEdit::textChanged, this, &TFindBar::Changed);
    connect(cboxFindColumn, &QComboBox::currentIndexChanged, this, &TFindBar::Changed);
    connect(chkHideOthers, &QCheckBox::toggled, this, &TFindBar::Changed);
    // Anywhere in the bar but in an open drop-down, which closes itself first.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TFindBar::CloseRequested);
}

// The clear button's icon is looked up in the icon theme, which costs more
// than the rest of the bar; the bar starts hidden, so the start does not
// wait for it.
void TFindBar::showEvent(QShowEvent* event) {
    if (!edtFind->isClearButtonEnabled())
        edtFind->setClearButtonEnabled(true);
    QWidget::showEvent(event);
}

QString TFindBar::Text() const {
    return edtFind->text();
}

int TFindBar::Column() const {
    return std::max(0, cboxFindColumn->currentIndex());
}

bool TFindBar::HideOthers() const {
    return chkHideOthers->isChecked();
}

void TFindBar::SetHideOthers(bool hide) {
    const QSignalBlocker quiet(chkHideOthers);
    chkHideOthers->setChecked(hide);
}

void TFindBar::ClearText() {
    const QSignalBlocker quiet(edtFind);
    edtFind->clear();
    ShowError({});
}

void TFindBar::ShowError(const QString& reason) {
    lblFindError->setText(reason);
    lblFindError->setVisible(!reason.isEmpty());
    edtFind->setToolTip(reason.isEmpty() ? tip_ : reason);
    // The field stands out as a field whose text does not work, in the
    // palette's own terms so that it reads in dark themes too.
    QPalette palette;  // without a reason, the one the field inherits
    if (!reason.isEmpty()) {
        palette = edtFind->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
        palette.setColor(QPalette::Text, Qt::red);
    }
    edtFind->setPalette(palette);
    edtFind->setProperty("invalid", !reason.isEmpty());
}

QString TFindBar::Error() const {
    return lblFindError->text();
}

void TFindBar::FocusText() {
    edtFind->setFocus(Qt::ShortcutFocusReason);
    edtFind->selectAll();
}

QWidget* TFindBar::LastControl() const {
    return chkHideOthers;
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit FindPrevious();
            else
                emit FindNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

struct TTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>()(text);
    }
};

// An expression and what it made of the texts it has seen: the rows repeat
// their tags, attribute names, types and compatibilities many times over,
// and a text seen before costs a look-up instead of a conversion and a match.
struct TRegexTest {
    QRegularExpression regex;
    std::unordered_map<std::string, bool, TTextHash, std::equal_to<>> seen;
    static constexpr std::size_t MostSeen = 1 << 17;

    bool operator()(std::string_view text) {
        if (auto it = seen.find(text); it != seen.end())
            return it->second;
        if (seen.size() >= MostSeen)
            seen.clear();
        const bool match = regex.match(ToQString(text)).hasMatch();
        seen.emplace(text, match);
        return match;
    }
};

}  // namespace

TTextTest CompileFindRegex(std::string_view pattern, std::string& error) {
    auto test = std::make_shared<TRegexTest>();
    test->regex =
        QRegularExpression(ToQString(pattern), QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::UseUnicodePropertiesOption);
    if (!test->regex.isValid()) {
        std::string reason;
        if (!FromQString(test->regex.errorString(), reason))
            reason = test->regex.errorString().toLatin1().toStdString();
        error = Format(Texts::FindBadExpression, {reason});
        return {};
    }
    test->regex.optimize();
    return [test](std::string_view text) { return (*test)(text); };
}

// ---- What the bar does to the grid ----------------------------------------------------

namespace {

// Tells the finder of the rows that change while a text is set.
class TFindWatch : public IRowSetObserver {
public:
    TFindWatch(TRowSet& rows, std::function<void(int row)> changed, std::function<void()> removed,
               std::function<void()> reset)
        : rows_(rows), changed_(std::move(changed)), removed_(std::move(removed)),
          reset_(std::move(reset)) {
        rows_.AddObserver(this);
    }
    ~TFindWatch() override { rows_.RemoveObserver(this); }
    TFindWatch(const TFindWatch&) = delete;
    TFindWatch& operator=(const TFindWatch&) = delete;

private:
    void RowInserted(int index) override { changed_(index); }
    void RowChanged(int index) override { changed_(index); }
    void RowRemoved(int /*index*/) override { removed_(); }
    void DataReset() override { reset_(); }

    TRowSet& rows_;
    std::function<void(int)> changed_;
    std::function<void()> removed_;
    std::function<void()> reset_;
};

}  // namespace

TGridFind::TGridFind(TFindBar& bar, TRowSet& rows, TGroupedModel& model, TGroupedView& view,
                     QLabel* count, THooks hooks, QObject* parent)
    : QObject(parent), bar_(bar), rows_(rows), model_(model), view_(view), count_(count),
      hooks_(std::move(hooks)), find_(bar.Fields()) {
    connect(&bar_, &TFindBar::Changed, this, [this] { hooks_.Run([this] { Refilter(); }); });
    connect(&bar_, &TFindBar::FindNext, this, [this] { Step(1); });
    connect(&bar_, &TFindBar::FindPrevious, this, [this] { Step(-1); });
    connect(&bar_, &TFindBar::CloseRequested, this, [this] { Close(); });
    watch_ = std::make_unique<TFindWatch>(
        rows_,
        [this](int row) {
            // Only a row the user sees is kept; it is in the tree by now.
            if (find_.Active() && model_.IsShown(row))
                find_.Pin(rows_, row);
            UpdateCountLater();
        },
        [this] { UpdateCountLater(); },
        [this] {
            sectionPositionsStale_ = true;
            UpdateCountLater();
        });
    UpdateCount();
}

TGridFind::~TGridFind() = default;

void TGridFind::RowsRefilled() {
    // The bar's filter was applied to the new rows.
    if (model_.HasRowFilter()) {
        KnowSectionPositions();
        view_.viewport()->update();
    }
    KeepCurrentRowShown();
    UpdateCount();
}

void TGridFind::ShowAll() {
    bar_.SetHideOthers(false);
    hooks_.Run([this] { Apply(); });
}

void TGridFind::Show() {
    bar_.show();
    bar_.FocusText();
}

// The rows are all shown again and the current row stays selected.
void TGridFind::Close() {
    bar_.ClearText();
    find_.Clear();
    bar_.hide();
    hooks_.Run([this] { Apply(); });
    view_.setFocus();
    hooks_.ShowCurrentRow();
}

void TGridFind::Refilter() {
    const QString typed = bar_.Text();
    std::string text;
    if (!FromQString(typed, text)) {
        // No row can hold it; the rows stay as they were.
        bar_.ShowError(ToQString(Format(Texts::CharNotInCodePage, {ForeignCharCode(typed)})));
        return;
    }
    if (!find_.SetQuery(text, bar_.Column(), CompileFindRegex)) {
        // The last good text stays in force while the expression is being typed.
        bar_.ShowError(ToQString(find_.Error()));
        return;
    }
    bar_.ShowError({});
    Apply();
}

void TGridFind::Apply() {
    const bool hide = find_.Active() && bar_.HideOthers();
    const bool rebuild = hide || model_.HasRowFilter();
    // An open cell's text goes into its row, which a rebuild keeps shown.
    if (rebuild)
        view_.CommitEdit();
    // The rows found once, for the count and the rebuild alike.
    const TRowSet& rs = rows_;
    const int count = find_.Active() ? find_.MatchAll(rs, matches_) : 0;
    ShowCount(count);
    if (!rebuild)
        return;
    if (hide) {
        KnowSectionPositions();
        // Only the tree is built again, the rows stay as they are.
        matchesFresh_ = true;
        struct TStale {
            bool& fresh;
            ~TStale() { fresh = false; }
        } stale{matchesFresh_};
        model_.SetRowFilter([this](int row) { return Keeps(row); });
    } else {
        model_.SetRowFilter({});
    }
    KeepCurrentRowShown();
    // Every row hidden: the grid lost its current row without telling.
    if (!view_.currentIndex().isValid())
        hooks_.CurrentLost();
    hooks_.ShowCurrentRow();
}

// Asked by the grid's model at each rebuild while rows are hidden.
bool TGridFind::Keeps(int row) const {
    const TRowSet& rs = rows_;
    if (matchesFresh_ && row < static_cast<int>(matches_.size()))
        return matches_[row] != 0 || find_.Pinned(rs, row);
    return find_.Keeps(rs, row);
}

void TGridFind::KeepCurrentRowShown() {
    const TRowSet& rs = rows_;
    if (!model_.HasRowFilter() || rs.RowCount() == 0 || model_.IsShown(rs.CurrentIndex()))
        return;
    // The first row shown, under the first section shown.
    const int first = model_.FirstRowOf(model_.index(0, 0));
    if (first >= 0)
        view_.SelectKey(rs.KeyAt(first));
}

void TGridFind::Step(int step) {
    if (!find_.Active()) {
        Show();
        return;
    }
    const TRowSet& rs = rows_;
    const std::vector<int> order = model_.ShownRows();
    const QModelIndex node = view_.currentIndex();
    const int row = model_.FirstRowOf(node);
    int from = -1;
    if (row >= 0) {
        from = static_cast<int>(std::find(order.begin(), order.end(), row) - order.begin());
        if (from == static_cast<int>(order.size()))
            from = -1;
        else if (model_.IsGroup(node) && step > 0)
            --from;  // the group's first row is the next one after the group row
    }
    const int found = NextMatch(order, from, step, [&](int r) { return find_.Matches(rs, r); });
    if (found < 0) {
        QApplication::beep();
        return;
    }
    view_.SelectKey(rs.KeyAt(order[found]));
    view_.scrollTo(view_.currentIndex());
}

void TGridFind::KnowSectionPositions() {
    if (!sectionPositionsStale_)
        return;
    sectionPositionsStale_ = false;
    const TRowSet& rs = rows_;
    const int field = find_.Fields().SectionField;
    if (field < 0)
        return;
    std::vector<std::string> sections;
    for (int row = 0; row < rs.RowCount(); ++row) {
        const std::string_view section = rs.Value(row, field).Text();
        if (sections.empty() || sections.back() != section)
            sections.emplace_back(section);
    }
    // In the order of the grid's section rows.
    std::sort(sections.begin(), sections.end(), [](const std::string& a, const std::string& b) {
        const int c = Collation::CompareText(a, b);
        return c != 0 ? c < 0 : Collation::CompareStr(a, b) < 0;
    });
    sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
    sectionPositions_.clear();
    for (std::size_t i = 0; i < sections.size(); ++i)
        sectionPositions_.emplace(sections[i], static_cast<int>(i));
}

int TGridFind::SectionPosition(const TGroupStep& section) const {
    if (!model_.HasRowFilter())
        return section.Position;
    const auto it = sectionPositions_.find(section.Value.Text());
    return it != sectionPositions_.end() ? it->second : section.Position;
}

void TGridFind::UpdateCount() {
    if (count_ == nullptr)
        return;
    ShowCount(find_.Active() ? find_.CountMatches(rows_) : 0);
}

void TGridFind::ShowCount(int count) {
    countPending_ = false;
    if (count_ == nullptr)
        return;
    const int rows = rows_.RowCount();
    if (!find_.Active()) {
        count_->setText(ToQString(rows == 1 ? std::string(Texts::RowCountOne)
                                            : Format(Texts::RowCount, {std::to_string(rows)})));
        return;
    }
    count_->setText(
        ToQString(Format(Texts::FindCount, {std::to_string(count), std::to_string(rows)})));
}

// The rows change one by one while the user edits: counted once they are done.
void TGridFind::UpdateCountLater() {
    if (countPending_)
        return;
    countPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Counted meanwhile (a refill counts at once).
            if (countPending_)
                UpdateCount();
        },
        Qt::QueuedConnection);
}
