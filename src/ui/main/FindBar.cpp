/*
 * Builds the row of find controls and turns their edits and keys into signals, and separately
 * compiles a regular expression into a test of texts. Edits of the text, the column or the check
 * box all end in Changed, after which a listener reads the state back through the getters, since
 * the signal carries none. Enter takes a path of its own through the event filter. The compiled
 * test shares nothing with the bar: it owns its expression and the answers it remembers.
 */
#include "ui/main/FindBar.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>

TFindBar::TFindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("barFind"));
    setProperty("helpContext", HelpContext::FindText);

    lblFind = new QLabel(ToQString(Texts::FindLabel), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setClearButtonEnabled(true);
    edtFind->setProperty("helpContext", HelpContext::FindText);
    // Kept because ShowError puts the reason in the tip's place and needs this text to put it
    // back.
    tip_ = ToQString(Texts::FindFieldTip);
    edtFind->setToolTip(tip_);
    edtFind->installEventFilter(this);
    lblFind->setBuddy(edtFind);

    lblFindColumn = new QLabel(ToQString(Texts::FindColumnLabel), this);
    lblFindColumn->setObjectName(QStringLiteral("lblFindColumn"));
    cboxFindColumn = new QComboBox(this);
    cboxFindColumn->setObjectName(QStringLiteral("cboxFindColumn"));
    cboxFindColumn->setProperty("helpContext", HelpContext::FindColumn);
    // Column() casts the index of an item to TFindColumn, so this table must keep the order of the
    // enumerators.
    for (const char* column : Texts::FindColumns)
        cboxFindColumn->addItem(ToQString(column));
    lblFindColumn->setBuddy(cboxFindColumn);

    chkHideOthers = new QCheckBox(ToQString(Texts::FindHideOthers), this);
    chkHideOthers->setObjectName(QStringLiteral("chkHideOthers"));
    chkHideOthers->setProperty("helpContext", HelpContext::FindHideOthers);

    lblFindError = new QLabel(this);
    lblFindError->setObjectName(QStringLiteral("lblFindError"));
    // A reason with characters such as < in it is shown as it stands instead of being taken for
    // rich text.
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
    // Connected after the items were added: the first one moves the index from -1 to 0, which
    // would emit Changed during construction.
    connect(cboxFindColumn, &QComboBox::currentIndexChanged, this, &TFindBar::Changed);
    connect(chkHideOthers, &QCheckBox::toggled, this, &TFindBar::Changed);
    // Anywhere in the bar but in an open drop-down, which closes itself first.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TFindBar::CloseRequested);
}

QString TFindBar::Text() const {
    return edtFind->text();
}

// No selection gives index -1, which falls back to Any, as does an index past the table.
TFindColumn TFindBar::Column() const {
    const int i = cboxFindColumn->currentIndex();
    return i >= 0 && i < static_cast<int>(std::size(Texts::FindColumns))
               ? static_cast<TFindColumn>(i)
               : TFindColumn::Any;
}

bool TFindBar::HideOthers() const {
    return chkHideOthers->isChecked();
}

void TFindBar::SetHideOthers(bool hide) {
    // Blocks toggled, and with it Changed, until the end of the scope.
    const QSignalBlocker quiet(chkHideOthers);
    chkHideOthers->setChecked(hide);
}

void TFindBar::ClearText() {
    const QSignalBlocker quiet(edtFind);
    edtFind->clear();
    // With its signals blocked the field tells nobody that its text went, so the mark of the old
    // text is taken away here.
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
        // Starts from the field's present palette, so a second reason in a row sets the same two
        // colours again and changes nothing else.
        palette = edtFind->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
        palette.setColor(QPalette::Text, Qt::red);
    }
    edtFind->setPalette(palette);
    edtFind->setProperty("invalid", !reason.isEmpty());
}

QString TFindBar::Error() const {
    // The label is the one place that stores the reason, so an empty result means that the field
    // is not marked.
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
            // Other modifiers are not looked at: Ctrl+Enter finds the next row, Ctrl+Shift+Enter
            // the previous one.
            if (key->modifiers() & Qt::ShiftModifier)
                emit FindPrevious();
            else
                emit FindNext();
            // The key is used up here, so neither the field nor a parent widget acts on it as
            // well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Together with std::equal_to<> this lets the map be searched by a string_view, without building a
// std::string for each look-up.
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
    // 131072 texts. The next new one empties the whole map and becomes its single entry, which
    // bounds the memory without tracking which texts are old.
    static constexpr std::size_t MostSeen = 1 << 17;

    bool operator()(std::string_view text) {
        if (auto it = seen.find(text); it != seen.end())
            return it->second;
        if (seen.size() >= MostSeen)
            seen.clear();
        const bool match = regex.match(ToQString(text)).hasMatch();
        // The map keeps its own copy of the text, so the caller's view need not outlive the call.
        seen.emplace(text, match);
        return match;
    }
};

}  // namespace

TTextTest CompileFindRegex(std::string_view pattern, std::string& error) {
    // Shared, so that copies of the returned function use one expression and one memory of
    // answers. Calls write to that memory without a lock, so they must not run on two threads at
    // once.
    auto test = std::make_shared<TRegexTest>();
    test->regex =
        QRegularExpression(ToQString(pattern), QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::UseUnicodePropertiesOption);
    if (!test->regex.isValid()) {
        std::string reason;
        // If the message cannot be converted by FromQString, Latin-1 is used, so that the user
        // still gets a reason.
        if (!FromQString(test->regex.errorString(), reason))
            reason = test->regex.errorString().toLatin1().toStdString();
        error = Format(Texts::FindBadExpression, {reason});
        // An empty test tells the caller of the failure; `error` is written on this path and left
        // alone on success.
        return {};
    }
    test->regex.optimize();
    return [test](std::string_view text) { return (*test)(text); };
}
