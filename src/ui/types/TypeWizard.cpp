/*
 * Builds the dialog that defines a new type, together with the pages, rules and value transfer
 * that the type editor inherits. ShowTab records currentPage_ and calls EnterPage, which adjusts
 * the page's dependent controls and hands its verdict to SetForward. The signals wired in
 * ConnectChanges lead to UserChanged, CheckTexts and Reevaluate, so the forward button follows
 * both the page's rule and the check for characters the code page lacks. Finish stores a pending
 * grid row, collects the controls with Values and builds the type within one undo step; SetValues
 * goes the other way. One parameter grid serves the function and the compound page and moves to
 * the one being entered.
 */
#include "ui/types/TypeWizard.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "rows/UndoImage.h"
#include "shell/Globals.h"
#include "shell/Windows.h"
#include "types/PropTypeSupport.h"
#include "ui/Commands.h"
#include "ui/types/DefinitionGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

using namespace TypeDefinition;

namespace {

// A text of the table for a label: "\r" is a line break there.
QString LabelText(const char* text) {
    QString s = ToQString(text);
    // The pair goes first: replacing single "\r" first would turn "a\r\nb" into "a\n\nb", with an
    // empty line between.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QLabel* Label(const char* text, QWidget* parent, QWidget* buddy = nullptr) {
    auto* label = new QLabel(LabelText(text), parent);
    label->setWordWrap(true);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// Returns the widget with its own type, so that creating, naming and assigning fit in one
// expression. A help context of 0 means none, and the property is then not set.
template <class T> T* Named(T* widget, const char* name, int helpContext = 0) {
    widget->setObjectName(QLatin1String(name));
    if (helpContext)
        widget->setProperty("helpContext", helpContext);
    return widget;
}

QLineEdit* Line(QWidget* parent, const char* name, int helpContext, int maxLength = 255) {
    auto* edit = Named(new QLineEdit(parent), name, helpContext);
    edit->setMaxLength(maxLength);
    return edit;
}

QSpinBox* Spin(QWidget* parent, const char* name, int helpContext, int low, int high, int start) {
    auto* spin = Named(new QSpinBox(parent), name, helpContext);
    // The range comes before the value, because setValue clamps to the range in force. A new spin
    // box runs from 0 to 99, so a start of 255 set first would end up as 99.
    spin->setRange(low, high);
    spin->setValue(start);
    return spin;
}

// The code-page text of a field; for the rules of the pages a text the code
// page lacks counts as what it shows (it keeps the forward button disabled
// anyway).
std::string Code(const QString& text) {
    std::string out;
    // The fallback is UTF-8 and serves just for judging a page. Values converts with FromQString
    // itself and fails instead, so such a text does not get into a type.
    if (!FromQString(text, out))
        out = text.toStdString();
    return out;
}

// Filters the characters typed into a field: `filter` answers the character
// the field receives, or '\0' to drop the key. Characters beyond ASCII reach
// it as 0x80, which the filters of names and numbers drop.
class TKeyFilter : public QObject {
public:
    using TFilter = std::function<char(QObject* field, char typed)>;
    // The field becomes the parent and deletes the filter with itself, which is why the callers
    // keep no pointer to it.
    TKeyFilter(QObject* field, TFilter filter) : QObject(field), filter_(std::move(filter)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* field, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys that yield no single printable character, such as the arrows, Tab and Backspace, go
        // on to the field untouched, and so do Ctrl and Alt combinations. Without this test the
        // filters would swallow editing and shortcuts.
        if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const char16_t code = text[0].unicode();
        const char typed = code < 0x80 ? static_cast<char>(code) : '\x80';
        const char result = filter_(field, typed);
        // Three outcomes: the same character back lets the field handle the key itself; another
        // one is inserted here in its place; '\0' inserts nothing. In the last two cases the event
        // ends here, or the typed character would be added as well. A spin box is no QLineEdit, so
        // there a substituted character is dropped too.
        if (result == typed)
            return false;
        if (result != '\0') {
            if (auto* edit = qobject_cast<QLineEdit*>(field))
                edit->insert(QString(QChar(result)));
        }
        return true;
    }

private:
    TFilter filter_;
};

// A one-character separator field: a typed character replaces the one it
// holds, and nothing empties it.
class TSeparatorFilter : public QObject {
public:
    // last_ is taken from the field at this moment, so the field must already hold its one
    // character.
    explicit TSeparatorFilter(QLineEdit* edit) : QObject(edit), edit_(edit), last_(edit->text()) {
        edit->installEventFilter(this);
        // Catches changes that do not come from a key press. When a cut empties a field holding
        // ",", the "," is put back; of a longer text the last character stays. setText comes back
        // here with a single character, which is just remembered, so the recursion ends after one
        // round.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text.size() == 1)
                last_ = text;
            else
                edit_->setText(text.isEmpty() ? last_ : text.right(1));  // a cut or a paste
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Swallowed, because both keys would empty the field; the handler of textChanged would
        // only have to undo it.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return true;
        const QString text = key->text();
        if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The field is full at one character and would refuse a typed one, so the text is replaced
        // as a whole. For ASCII keys SeparatorKey decides, from the present content and the key,
        // what the field then holds.
        if (text[0].unicode() < 0x80)
            edit_->setText(
                ToQString(SeparatorKey(Code(edit_->text()), static_cast<char>(text[0].unicode()))));
        else
            edit_->setText(text);  // the line under the pages tells when the files lack it
        return true;
    }

private:
    QLineEdit* edit_;
    QString last_;
};

void MakeSeparatorField(QLineEdit* edit) {
    edit->setMaxLength(1);
    // The blank has to be there before the filter is made, since the filter remembers it as the
    // character to fall back on.
    edit->setText(QStringLiteral(" "));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 4);
    new TSeparatorFilter(edit);
}

// The picture left of the pages, drawn to the height they take.
class TWizardPicture : public QFrame {
public:
    explicit TWizardPicture(QWidget* parent) : QFrame(parent) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setFixedWidth(130);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter p(this);
            const QRect area = contentsRect();
            QLinearGradient sky(area.topLeft(), area.bottomLeft());
            sky.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
            sky.setColorAt(1, QColor(0x9c, 0xc3, 0xe8));
            p.fillRect(area, sky);
            p.setRenderHint(QPainter::Antialiasing);
            // Stacked cards: the kinds of values a type can describe.
            for (int i = 0; i < 4; ++i) {
                // Each card sits 9 pixels further right and 34 further down than the one before,
                // and is more opaque. In an area 128 wide a card is 80 wide; the last one starts
                // at 43 and ends at 123, still inside. The line on it grows from 20 to 42.5
                // pixels.
                const QRectF card(area.left() + 16 + i * 9, area.top() + 60 + i * 34,
                                  area.width() - 48, 46);
                p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
                p.setBrush(QColor(255, 255, 255, 40 + i * 30));
                p.drawRoundedRect(card, 6, 6);
                p.setPen(QPen(QColor(255, 255, 255, 220), 3, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(card.left() + 10, card.center().y()),
                           QPointF(card.left() + 10 + (card.width() - 30) * (0.4 + 0.15 * i),
                                   card.center().y()));
            }
        }
        QFrame::paintEvent(event);
    }
};

}  // namespace

TfrmTypeWizard::TfrmTypeWizard(TTypesContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      context_(context) {
    setObjectName("frmTypeWizard");

    imgWizard = Named(new TWizardPicture(this), "imgWizard");

    pgcSteps = Named(new QTabWidget(this), "pgcSteps");
    pgcSteps->tabBar()->hide();
    // The page control passes the focus on to its tab bar; hidden, that takes
    // none, and the focus would reach no field, neither when the wizard opens
    // nor when Tab comes round.
    pgcSteps->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Before ConnectChanges, so that the starting values the pages give their controls are not
    // reported as changes by the user.
    CreatePages();

    lblRefused = MakeRefusedLabel(this);

    btnPrevious = Named(new QPushButton(ToQString(Texts::WizardPrevious), this), "btnPrevious",
                        HelpContext::WizardPrevious);
    btnNext = Named(new QPushButton(ToQString(Texts::WizardNext), this), "btnNext",
                    HelpContext::WizardNext);
    btnNext->setDefault(true);
    btnNext->setAutoDefault(true);
    btnCancel = Named(new QPushButton(ToQString(Texts::DialogCancel), this), "btnCancel",
                      HelpContext::Cancel);
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would take Enter for itself. Switched off, Enter stays with btnNext.
    btnPrevious->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnPrevious, &QPushButton::clicked, this, [this] { btnPreviousClick(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(imgWizard);
    body->addWidget(pgcSteps, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnNext);
    buttons->addSpacing(8);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(lblRefused);
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(600, 420);

    // From here on changes run the handlers, which use lblRefused and the buttons, so those had to
    // be created first. While this constructor runs, virtual calls such as ShowTab and
    // FillTypeLists reach the versions of this class, also when a derived window is being built;
    // such a window has to repeat what it needs done differently.
    ConnectChanges();
    ShowTab(wpGeneral);
    FillTypeLists();
}

TfrmTypeWizard::~TfrmTypeWizard() {
    // The grids still tell of their rows while they go, after this window
    // has stopped being one.
    gridFilters->disconnect(this);
    gridParams->disconnect(this);
}

void TfrmTypeWizard::CreatePages() {
    pages_[wpGeneral] = Named(CreateGeneralPage(), "tabStep1");
    pages_[wpKind] = Named(CreateKindPage(), "tabStep2");
    pages_[wpText] = Named(CreateTextPage(), "tabText");
    pages_[wpList] = Named(CreateListPage(), "tabList");
    pages_[wpNumeric] = Named(CreateNumericPage(), "tabNumeric");
    pages_[wpURL] = Named(CreateURLPage(), "tabURL");
    pages_[wpObject] = Named(CreateObjectPage(), "tabObject");
    pages_[wpObjectRef] = Named(CreateObjectRefPage(), "tabObjectRef");
    pages_[wpFunction] = Named(CreateFunctionPage(), "tabFunction");
    pages_[wpArray] = Named(CreateArrayPage(), "tabArray");
    pages_[wpCompound] = Named(CreateCompoundPage(), "tabCompound");
    pages_[wpDateTime] = Named(CreateDateTimePage(), "tabDateTime");
    // The tabs are added in the order of TPage, so a page's number is also its tab index; ShowTab
    // and EnterPage rely on that. tkUnion is a placeholder for the caption of the compound page,
    // which EnterPage sets once the kind is known.
    for (int page = 0; page < PageCount; ++page)
        pgcSteps->addTab(pages_[static_cast<std::size_t>(page)],
                         ToQString(PageCaption(static_cast<TPage>(page), tkUnion)));
}

QWidget* TfrmTypeWizard::CreateGeneralPage() {
    auto* page = new QWidget;
    editTypeName = Line(page, "editTypeName", HelpContext::TypeName);
    // Works on typed keys; the name as a whole is judged by NameRefusal when the user leaves the
    // page.
    new TKeyFilter(editTypeName, [](QObject*, char typed) { return NameKey(typed); });
    editDescription = Line(page, "editDescription", HelpContext::TypeDescription);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardTypeName, page, editTypeName));
    layout->addWidget(editTypeName);
    layout->addSpacing(12);
    layout->addWidget(Label(Texts::WizardTypeDescription, page, editDescription));
    layout->addWidget(editDescription);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmTypeWizard::CreateKindPage() {
    auto* page = new QWidget;
    lboxTypeKinds = Named(new QListWidget(page), "lboxTypeKinds", HelpContext::TypeKind);
    // A row's index is the kind's number: it goes into chosenKind_ and picks the explanation and
    // the example. Reordering the entries means reordering those tables as well.
    for (const char* kind : Texts::WizardKinds) {
        auto* item = new QListWidgetItem(ToQString(kind), lboxTypeKinds);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lblKindExplanation = Named(new QLabel(page), "lblKindExplanation");
    lblKindExplanation->setWordWrap(true);
    // Room for two lines from the start, so that the list above does not change its height as
    // short and long explanations alternate.
    lblKindExplanation->setMinimumHeight(2 * lblKindExplanation->fontMetrics().lineSpacing());
    lblKindExplanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblKindExample = Named(new QLabel(page), "lblKindExample");
    lblKindExample->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardSelectKind, page, lboxTypeKinds));
    layout->addWidget(lboxTypeKinds, 1);
    layout->addWidget(lblKindExplanation);
    layout->addWidget(lblKindExample);
    return page;
}

QWidget* TfrmTypeWizard::CreateTextPage() {
    auto* page = new QWidget;
    lboxTextFormats = Named(new QListWidget(page), "lboxTextFormats", HelpContext::TextFormat);
    for (const char* format : Texts::WizardTextFormats) {
        auto* item = new QListWidgetItem(ToQString(format), lboxTextFormats);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Limits the list to the height of its rows plus the frame. It comes after the loop because
    // sizeHintForRow needs an existing row and answers -1 without one.
    lboxTextFormats->setMaximumHeight(lboxTextFormats->sizeHintForRow(0) * TextFormatCount +
                                      2 * lboxTextFormats->frameWidth() + 4);
    lblFormatExplanation = Named(new QLabel(page), "lblFormatExplanation");
    lblFormatExplanation->setWordWrap(true);
    lblFormatExplanation->setMinimumHeight(2 * lblFormatExplanation->fontMetrics().lineSpacing());
    lblFormatExplanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkMaxLength = Named(new QCheckBox(ToQString(Texts::WizardSetMaxLength), page), "chkMaxLength",
                         HelpContext::SetMaxLength);
    spinMaxLength =
        Spin(page, "spinMaxLength", HelpContext::MaxLength, MaxLengthLow, MaxLengthHigh, 255);
    // Hidden until chkMaxLength is ticked; the handler of its toggled signal in ConnectChanges
    // shows it. The limits of the numeric and the array page work the same way.
    spinMaxLength->setVisible(false);
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(chkMaxLength);
    maxRow->addWidget(spinMaxLength);
    maxRow->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardSelectTextFormat, page, lboxTextFormats));
    layout->addWidget(lboxTextFormats);
    layout->addWidget(lblFormatExplanation);
    layout->addLayout(maxRow);
    layout->addStretch(1);
    return page;
}

namespace {

// A choice group in two columns, no entry chosen; the ids are the indices.
QGroupBox* ChoiceGroup(QWidget* page, const char* caption, const char* const* entries, int count,
                       const char* name, int helpContext, QButtonGroup*& group) {
    auto* box = Named(new QGroupBox(ToQString(caption), page), name, helpContext);
    group = new QButtonGroup(box);
    group->setExclusive(true);
    auto* grid = new QGridLayout(box);
    // Rounded up and filled column by column: five entries give three rows, with entries 0 to 2 in
    // the left column and 3 and 4 in the right; entry 4 lands in row 1, column 1.
    const int rows = (count + 1) / 2;
    for (int i = 0; i < count; ++i) {
        auto* radio = new QRadioButton(ToQString(entries[i]), box);
        radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        // The explicit id makes checkedId answer the index of the entry, or -1 while none is
        // chosen. Values stores that number and Choose takes it back.
        group->addButton(radio, i);
        grid->addWidget(radio, i % rows, i / rows);
    }
    return box;
}

// Sets the choice of a group, none for -1.
void Choose(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop. The signals this sends carry "off", which the handlers of both groups ignore;
    // clearing a choice therefore neither counts as a change nor re-evaluates the page.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

QWidget* TfrmTypeWizard::CreateListPage() {
    auto* page = new QWidget;
    grpLists = ChoiceGroup(page, Texts::WizardSelectList, Texts::WizardLists, SystemListCount + 1,
                           "grpLists", HelpContext::ValueList, btngLists);
    memoValues = Named(new QPlainTextEdit(page), "memoValues", HelpContext::ListValues);
    memoValues->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoValues->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the field for the next control instead of being typed into the list of values.
    memoValues->setTabChangesFocus(true);
    lblValues = Named(Label(Texts::WizardValues, page, memoValues), "lblValues");
    chkLogical = Named(new QCheckBox(ToQString(Texts::WizardLogical), page), "chkLogical",
                       HelpContext::LogicalValues);
    chkCaseSensitive = Named(new QCheckBox(ToQString(Texts::WizardCaseSensitive), page),
                             "chkCaseSensitive", HelpContext::CaseSensitive);
    chkNotInList = Named(new QCheckBox(ToQString(Texts::WizardAllowNotInList), page),
                         "chkNotInList", HelpContext::ValuesNotInList);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkLogical);
    checks->addWidget(chkCaseSensitive);
    checks->addWidget(chkNotInList);
    checks->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grpLists);
    layout->addWidget(lblValues);
    layout->addWidget(memoValues, 1);
    layout->addLayout(checks);
    return page;
}

QWidget* TfrmTypeWizard::CreateNumericPage() {
    auto* page = new QWidget;
    chkMinValue = Named(new QCheckBox(ToQString(Texts::WizardSetMinValue), page), "chkMinValue",
                        HelpContext::MinValue);
    spinMinValue = Spin(page, "spinMinValue", HelpContext::MinValue, ValueLow, ValueHigh, 0);
    chkMaxValue = Named(new QCheckBox(ToQString(Texts::WizardSetMaxValue), page), "chkMaxValue",
                        HelpContext::MaxValue);
    spinMaxValue = Spin(page, "spinMaxValue", HelpContext::MaxValue, ValueLow, ValueHigh, 100);
    spinMinValue->setVisible(false);
    spinMaxValue->setVisible(false);
    chkIntegerOnly = Named(new QCheckBox(ToQString(Texts::WizardIntegerOnly), page),
                           "chkIntegerOnly", HelpContext::IntegerOnly);
    // Ticked at the start, and not yet connected, so it does not call UserChanged.
    chkIntegerOnly->setChecked(true);
    memoUnits = Named(new QPlainTextEdit(page), "memoUnits", HelpContext::Units);
    memoUnits->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoUnits->setTabChangesFocus(true);
    auto* limits = new QGridLayout;
    limits->addWidget(chkMinValue, 0, 0);
    limits->addWidget(spinMinValue, 0, 1);
    limits->addWidget(chkMaxValue, 1, 0);
    limits->addWidget(spinMaxValue, 1, 1);
    limits->setColumnStretch(2, 1);
    // The fields keep their place while hidden.
    limits->setColumnMinimumWidth(1, spinMinValue->sizeHint().width());
    limits->setRowMinimumHeight(0, spinMinValue->sizeHint().height());
    limits->setRowMinimumHeight(1, spinMaxValue->sizeHint().height());
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(limits);
    layout->addWidget(chkIntegerOnly);
    layout->addSpacing(6);
    layout->addWidget(Label(Texts::WizardUnits, page, memoUnits));
    layout->addWidget(memoUnits, 1);
    return page;
}

QWidget* TfrmTypeWizard::CreateURLPage() {
    auto* page = new QWidget;
    grpFilters =
        ChoiceGroup(page, Texts::WizardSelectFilter, Texts::WizardFilters, PresetFilterCount + 1,
                    "grpFilters", HelpContext::FileFilterChoice, btngFilters);
    // Created before its label, which takes the grid as its buddy; the layout below still puts the
    // label above the grid.
    gridFilters = new TFilterGrid(context_.Messages, page);
    gridFilters->setProperty("helpContext", HelpContext::FileFilters);
    lblFileFilters = Named(Label(Texts::WizardFileFilters, page, gridFilters), "lblFileFilters");
    editDefaultExt = Line(page, "editDefaultExt", HelpContext::DefaultExtension);
    lblDefaultExt =
        Named(Label(Texts::WizardDefaultExtension, page, editDefaultExt), "lblDefaultExt");
    lblDefaultExt->setWordWrap(false);
    auto* ext = new QHBoxLayout;
    ext->addWidget(lblDefaultExt);
    ext->addWidget(editDefaultExt, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grpFilters);
    layout->addWidget(lblFileFilters);
    layout->addWidget(gridFilters, 1);
    layout->addLayout(ext);
    return page;
}

QWidget* TfrmTypeWizard::CreateObjectPage() {
    auto* page = new QWidget;
    editObjectList = Line(page, "editObjectList", HelpContext::ObjectList);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardObjectList, page, editObjectList));
    layout->addWidget(editObjectList);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmTypeWizard::CreateObjectRefPage() {
    auto* page = new QWidget;
    editRefList = Line(page, "editRefList", HelpContext::ObjectList);
    // At most one character, but it may stay empty, so this field does not get the separator
    // filter, which would put a character back.
    editPrefix = Line(page, "editPrefix", HelpContext::ReferencePrefix, 1);
    editPrefix->setMaximumWidth(editPrefix->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 4);
    lblPrefix = Named(Label(Texts::WizardPrefix, page, editPrefix), "lblPrefix");
    chkSelfReference = Named(new QCheckBox(ToQString(Texts::WizardSelfReference), page),
                             "chkSelfReference", HelpContext::SelfReference);
    auto* explanation = Named(Label(Texts::WizardRefExplanation, page), "lblRefExplanation");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardRefList, page, editRefList));
    layout->addWidget(editRefList);
    layout->addSpacing(8);
    layout->addWidget(lblPrefix);
    layout->addWidget(editPrefix);
    layout->addWidget(chkSelfReference);
    layout->addSpacing(8);
    layout->addWidget(explanation);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmTypeWizard::CreateFunctionPage() {
    auto* page = new QWidget;
    editFunctionName = Line(page, "editFunctionName", HelpContext::FunctionName);
    chkFreeParameters = Named(new QCheckBox(ToQString(Texts::WizardFreeParameters), page),
                              "chkFreeParameters", HelpContext::FreeParameters);
    gridParams = new TParamGrid(context_.Messages, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardFunctionName, page, editFunctionName));
    layout->addWidget(editFunctionName);
    layout->addWidget(chkFreeParameters);
    layout->addWidget(Label(Texts::WizardParameters, page, gridParams));
    // Kept as a member so that EnterPage can bring the grid back to the same place after the
    // compound page has had it.
    layFunctionGrid = new QVBoxLayout;
    layFunctionGrid->setContentsMargins(0, 0, 0, 0);
    layFunctionGrid->addWidget(gridParams);
    layout->addLayout(layFunctionGrid, 1);
    return page;
}

QWidget* TfrmTypeWizard::CreateArrayPage() {
    auto* page = new QWidget;
    cboxElementType = Named(new QComboBox(page), "cboxElementType", HelpContext::ArrayValueType);
    // SetTypeNames casts the model to QStringListModel and replaces the list in one go. With the
    // combo box's default model that cast would be wrong.
    cboxElementType->setModel(new QStringListModel(cboxElementType));
    // Measuring every name of a long list would cost more than it shows.
    cboxElementType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboxElementType->setMinimumContentsLength(24);
    cboxElementType->setMaxVisibleItems(16);
    chkAllowDuplicates = Named(new QCheckBox(ToQString(Texts::WizardAllowDuplicates), page),
                               "chkAllowDuplicates", HelpContext::AllowDuplicates);
    editArraySeparator = Named(new QLineEdit(page), "editArraySeparator");
    MakeSeparatorField(editArraySeparator);
    chkMinCount = Named(new QCheckBox(ToQString(Texts::WizardSetMinCount), page), "chkMinCount",
                        HelpContext::MinCount);
    spinMinCount = Spin(page, "spinMinCount", HelpContext::MinCount, CountLow, CountHigh, 0);
    chkMaxCount = Named(new QCheckBox(ToQString(Texts::WizardSetMaxCount), page), "chkMaxCount",
                        HelpContext::MaxCount);
    spinMaxCount = Spin(page, "spinMaxCount", HelpContext::MaxCount, CountLow, CountHigh, 100);
    spinMinCount->setVisible(false);
    spinMaxCount->setVisible(false);
    spinGroupSize =
        Spin(page, "spinGroupSize", HelpContext::GroupSize, GroupSizeLow, GroupSizeHigh, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(Texts::WizardSeparator, page, editArraySeparator), 0, 0);
    grid->addWidget(editArraySeparator, 0, 1, Qt::AlignLeft);
    grid->addWidget(chkMinCount, 1, 0);
    grid->addWidget(spinMinCount, 1, 1, Qt::AlignLeft);
    grid->addWidget(chkMaxCount, 2, 0);
    grid->addWidget(spinMaxCount, 2, 1, Qt::AlignLeft);
    grid->addWidget(Label(Texts::WizardGroupSize, page, spinGroupSize), 3, 0);
    grid->addWidget(spinGroupSize, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(1, spinMinCount->sizeHint().width());
    // Rows 1 and 2 hold the two limits, whose spin boxes start hidden; the minimum height keeps
    // the rows below from jumping when one appears.
    for (int row = 1; row <= 2; ++row)
        grid->setRowMinimumHeight(row, spinMinCount->sizeHint().height());

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardElementType, page, cboxElementType));
    layout->addWidget(cboxElementType);
    layout->addWidget(chkAllowDuplicates);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmTypeWizard::CreateCompoundPage() {
    auto* page = new QWidget;
    lblMembers = Named(new QLabel(ToQString(Texts::WizardMembersOfUnion), page), "lblMembers");
    chkShowAsSub = Named(new QCheckBox(ToQString(Texts::WizardShowAsSubproperties), page),
                         "chkShowAsSub", HelpContext::ShowAsSubproperties);
    chkShowAsSub->setChecked(true);
    editCompoundSeparator = Named(new QLineEdit(page), "editCompoundSeparator");
    MakeSeparatorField(editCompoundSeparator);
    lblCompoundSeparator =
        Named(Label(Texts::WizardSeparator, page, editCompoundSeparator), "lblCompoundSeparator");
    lblCompoundSeparator->setWordWrap(false);
    // Empty until the compound page is entered: the grid is created on the function page, and
    // EnterPage moves it here.
    layCompoundGrid = new QVBoxLayout;
    layCompoundGrid->setContentsMargins(0, 0, 0, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkShowAsSub);
    bottom->addStretch(1);
    bottom->addWidget(lblCompoundSeparator);
    bottom->addWidget(editCompoundSeparator);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblMembers);
    layout->addLayout(layCompoundGrid, 1);
    layout->addLayout(bottom);
    return page;
}

QWidget* TfrmTypeWizard::CreateDateTimePage() {
    auto* page = new QWidget;
    editFormat = Line(page, "editFormat", HelpContext::DateTimeFormat);
    editFormat->setText(QStringLiteral("d t"));
    // Unlike the filter of the date format, this one looks at what the field already holds, so the
    // same key may be taken once and refused later.
    new TKeyFilter(editFormat, [](QObject* field, char typed) {
        return DateTimeFormatKey(Code(static_cast<QLineEdit*>(field)->text()), typed);
    });
    editDateFormat = Line(page, "editDateFormat", HelpContext::DateFormat);
    new TKeyFilter(editDateFormat, [](QObject*, char typed) { return DateFormatKey(typed); });
    editTimeFormat = Line(page, "editTimeFormat", HelpContext::TimeFormat);
    editTimeFormat->setText(ToQString(Texts::WizardTimeFormatValue));
    // Not for typing, but Values reads the field and SetValues writes it like the others, so a
    // loaded type's time format is kept.
    editTimeFormat->setReadOnly(true);
    lblDateFormat = Named(Label(Texts::WizardDateFormat, page, editDateFormat), "lblDateFormat");

    auto* formats = new QGridLayout;
    formats->addWidget(lblDateFormat, 0, 0);
    formats->addWidget(editDateFormat, 0, 1);
    formats->addWidget(Label(Texts::WizardTimeFormat, page, editTimeFormat), 1, 0);
    formats->addWidget(editTimeFormat, 1, 1);
    formats->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Label(Texts::WizardFormatExplanation, page));
    layout->addWidget(Label(Texts::WizardFormat, page, editFormat));
    layout->addWidget(editFormat);
    layout->addSpacing(10);
    layout->addWidget(Label(Texts::WizardFormatsNote, page));
    layout->addLayout(formats);
    layout->addStretch(1);
    return page;
}

void TfrmTypeWizard::ConnectChanges() {
    // Both lambdas call virtual methods, so a derived window receives the same events through its
    // own UserChanged and Reevaluate. They hold nothing but this, which makes copying them into
    // the other lambdas harmless.
    auto changed = [this] { UserChanged(); };
    auto evaluate = [this] { Reevaluate(); };

    // General
    connect(editTypeName, &QLineEdit::textChanged, this, [this, changed] {
        changed();
        CheckTexts();
        // The name can also be set while another page or none is current, as the editor does in
        // LoadType. The general page's rule must not decide about the button then.
        if (currentPage_ == wpGeneral)
            SetForward(GeneralComplete(Code(editTypeName->text())));
    });
    connect(editDescription, &QLineEdit::textChanged, this, [this, changed] {
        changed();
        CheckTexts();
    });

    // Type definition and text: single-choice lists.
    connect(lboxTypeKinds, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // CheckOnly changes check states too, and each change sends itemChanged. Without the flag
        // its unticking of the old entry would be taken for another click by the user.
        if (!settingChecks_)
            lboxTypeKindsClickCheck(item);
    });
    connect(lboxTypeKinds, &QListWidget::currentRowChanged, this,
            [this] { lboxTypeKindsSelect(); });
    connect(lboxTextFormats, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!settingChecks_)
            lboxTextFormatsClickCheck(item);
    });
    connect(lboxTextFormats, &QListWidget::currentRowChanged, this,
            [this] { lboxTextFormatsSelect(); });
    connect(chkMaxLength, &QCheckBox::toggled, this, [this, changed](bool on) {
        spinMaxLength->setVisible(on);
        changed();
    });
    connect(spinMaxLength, &QSpinBox::valueChanged, this, changed);

    // List
    connect(btngLists, &QButtonGroup::idToggled, this, [changed, evaluate](int, bool on) {
        // Moving the choice toggles two buttons, the old one off and the new one on. Acting on the
        // second alone handles a click once, with checkedId already on the new entry.
        if (on) {
            changed();
            evaluate();
        }
    });
    connect(memoValues, &QPlainTextEdit::textChanged, this, [this, changed, evaluate] {
        changed();
        CheckTexts();
        evaluate();
    });
    for (QCheckBox* box : {chkLogical, chkCaseSensitive, chkNotInList})
        connect(box, &QCheckBox::toggled, this, changed);

    // Numeric
    connect(chkMinValue, &QCheckBox::toggled, this, [this, changed](bool on) {
        spinMinValue->setVisible(on);
        changed();
    });
    connect(chkMaxValue, &QCheckBox::toggled, this, [this, changed](bool on) {
        spinMaxValue->setVisible(on);
        changed();
    });
    for (QSpinBox* spin : {spinMinValue, spinMaxValue})
        connect(spin, &QSpinBox::valueChanged, this, [changed, evaluate] {
            changed();
            evaluate();
        });
    connect(chkIntegerOnly, &QCheckBox::toggled, this, changed);
    connect(memoUnits, &QPlainTextEdit::textChanged, this, [this, changed] {
        changed();
        CheckTexts();
    });

    // URL
    connect(btngFilters, &QButtonGroup::idToggled, this,
            [this, changed, evaluate](int id, bool on) {
                if (!on)
                    return;
                // A preset leaves the filter rows out of the type: a row half typed
                // there would otherwise hold Finish back while it cannot be seen to.
                if (!FilterRowsEnabled(id))
                    gridFilters->DropPending();
                changed();
                evaluate();
            });
    connect(gridFilters, &TDefinitionGrid::EvaluateForward, this, evaluate);
    connect(gridFilters, &TDefinitionGrid::CompleteRowCountChanged, this, evaluate);
    connect(gridFilters, &TDefinitionGrid::DefinitionChanged, this, changed);
    connect(editDefaultExt, &QLineEdit::textChanged, this, [this, changed] {
        changed();
        CheckTexts();
    });

    // Object and object reference
    for (QLineEdit* edit : {editObjectList, editRefList, editPrefix})
        connect(edit, &QLineEdit::textChanged, this, [this, changed, evaluate] {
            changed();
            CheckTexts();
            evaluate();
        });
    connect(chkSelfReference, &QCheckBox::toggled, this, [this, changed, evaluate](bool on) {
        if (on)
            editPrefix->clear();
        changed();
        evaluate();
    });

    // Function
    connect(editFunctionName, &QLineEdit::textChanged, this, [this, changed] {
        changed();
        CheckTexts();
        if (currentPage_ == wpFunction)
            EvaluateFunction(true);
    });
    connect(chkFreeParameters, &QCheckBox::toggled, this, changed);
    // Sent on each move of the focus between cells too, so just the rule of the page is applied
    // here, without the captions and the grid setup that EnterPage does. The grid is shared, hence
    // the question which page it stands on.
    connect(gridParams, &TDefinitionGrid::EvaluateForward, this, [this] {
        if (currentPage_ == wpFunction)
            EvaluateFunction(false);
        else if (currentPage_ == wpCompound)
            SetForward(CompoundComplete(gridParams->CompleteRowCount()));
    });
    connect(gridParams, &TDefinitionGrid::CompleteRowCountChanged, this, evaluate);
    connect(gridParams, &TDefinitionGrid::DefinitionChanged, this, changed);

    // Array
    connect(cboxElementType, &QComboBox::currentIndexChanged, this, [changed, evaluate] {
        // Heard when the user picks a name and when SetValues selects one; SetTypeNames blocks the
        // signal while it replaces the list.
        changed();
        evaluate();
    });
    connect(chkAllowDuplicates, &QCheckBox::toggled, this, changed);
    connect(chkMinCount, &QCheckBox::toggled, this, [this, changed](bool on) {
        spinMinCount->setVisible(on);
        changed();
    });
    connect(chkMaxCount, &QCheckBox::toggled, this, [this, changed](bool on) {
        spinMaxCount->setVisible(on);
        changed();
    });
    for (QSpinBox* spin : {spinMinCount, spinMaxCount})
        connect(spin, &QSpinBox::valueChanged, this, [changed, evaluate] {
            changed();
            evaluate();
        });
    connect(spinGroupSize, &QSpinBox::valueChanged, this, changed);
    for (QLineEdit* edit : {editArraySeparator, editCompoundSeparator})
        connect(edit, &QLineEdit::textChanged, this, [this, changed] {
            changed();
            CheckTexts();
        });

    // Compound
    connect(chkShowAsSub, &QCheckBox::toggled, this, changed);

    // Date and time
    for (QLineEdit* edit : {editFormat, editDateFormat})
        connect(edit, &QLineEdit::textChanged, this, [this, changed, evaluate] {
            changed();
            CheckTexts();
            evaluate();
        });

    // The number fields take digits and control keys only.
    for (QSpinBox* spin :
         {spinMaxLength, spinMinValue, spinMaxValue, spinMinCount, spinMaxCount, spinGroupSize})
        new TKeyFilter(spin, [](QObject*, char typed) { return NumberKey(typed); });
}

// ---- Pages and navigation ---------------------------------------------------------

void TfrmTypeWizard::ShowTab(TPage page) {
    // No page to go to: the dialog stays on the one it shows, and currentPage_ keeps its value.
    if (page == wpNone)
        return;
    currentPage_ = page;
    pgcSteps->setCurrentIndex(page);
    btnPrevious->setEnabled(page > wpGeneral);
    // The general and the kind page lead on to another one; from wpText on each page is the last,
    // so the button finishes.
    if (page < wpText) {
        btnNext->setText(ToQString(Texts::WizardNext));
        btnNext->setProperty("helpContext", HelpContext::WizardNext);
    } else {
        btnNext->setText(ToQString(Texts::WizardFinish));
        btnNext->setProperty("helpContext", HelpContext::WizardFinish);
    }
    // The caption follows afterwards and is given chosenKind_, since several kinds share the
    // compound page.
    EnterPage(page);
    setWindowTitle(ToQString(std::string(Texts::WizardCaption) + Texts::WizardCaptionSeparator +
                             PageCaption(page, chosenKind_)));
}

// Runs on entering a page and again after changes on it, so each case must bear repetition: it
// derives the state of the controls from their present contents and ends by passing a verdict to
// SetForward. A case that changes a control may be entered again through that control's signal
// before it has finished.
void TfrmTypeWizard::EnterPage(TPage page) {
    switch (page) {
    case wpGeneral:
        SetForward(GeneralComplete(Code(editTypeName->text())));
        break;
    case wpKind:
        SetForward(KindComplete(chosenKind_));
        break;
    case wpText:
        SetForward(TextComplete(chosenTextFormat_));
        break;
    case wpList: {
        const int choice = btngLists->checkedId();
        const bool own = ListValuesEnabled(choice);
        lblValues->setEnabled(own);
        memoValues->setEnabled(own);
        const std::string values = Code(memoValues->toPlainText());
        const bool logical = LogicalEnabled(values);
        chkLogical->setEnabled(logical);
        // A ticked but disabled box would still be read by Values, so it is unticked as soon as
        // the values no longer allow it. Its handler does not evaluate the page, so this does not
        // lead back here.
        if (!logical)
            chkLogical->setChecked(false);
        SetForward(ListComplete(choice, values));
        break;
    }
    case wpNumeric:
        SetForward(NumericComplete(spinMinValue->value(), spinMaxValue->value()));
        break;
    case wpURL: {
        const int choice = btngFilters->checkedId();
        const bool own = FilterRowsEnabled(choice);
        // The controls are disabled, not emptied: stored rows and the extension are there again
        // when the user goes back to the choice that opens them.
        for (QWidget* w : std::initializer_list<QWidget*>{lblFileFilters, gridFilters,
                                                          lblDefaultExt, editDefaultExt})
            w->setEnabled(own);
        SetForward(URLComplete(choice, gridFilters->CompleteRowCount()));
        break;
    }
    case wpObject:
        SetForward(ObjectComplete(Code(editObjectList->text())));
        break;
    case wpObjectRef: {
        // While the box is ticked the prefix is empty as well, since ticking it clears the field.
        const bool prefix = PrefixEnabled(chkSelfReference->isChecked());
        lblPrefix->setEnabled(prefix);
        editPrefix->setEnabled(prefix);
        SetForward(ObjectComplete(Code(editRefList->text())));
        break;
    }
    case wpFunction:
        // Adding the grid to a layout of this page takes it out of the other layout and makes this
        // page its parent, and its rows come along. The test matters because this case runs again
        // after changes in the grid, which would otherwise be laid out anew while the user works
        // in it.
        if (gridParams->parentWidget() != pages_[wpFunction])
            layFunctionGrid->addWidget(gridParams);
        gridParams->SetUse(TParamGridUse::FunctionParameters);
        gridParams->setProperty("helpContext", HelpContext::FunctionParameters);
        EvaluateFunction(false);
        break;
    case wpArray:
        // Without a selection the rule gets an empty name, the same as Values leaves in
        // ElementType.
        SetForward(ArrayComplete(cboxElementType->currentIndex() >= 0
                                     ? Code(cboxElementType->currentText())
                                     : std::string(),
                                 spinMinCount->value(), spinMaxCount->value()));
        break;
    case wpCompound: {
        const int kind = chosenKind_;
        // Done on each entry, because the user can go back, choose another compound kind and
        // return to this same page with the same grid.
        pgcSteps->setTabText(wpCompound, ToQString(CompoundCaption(kind)));
        lblMembers->setText(ToQString(CompoundMembersLabel(kind)));
        if (gridParams->parentWidget() != pages_[wpCompound])
            layCompoundGrid->addWidget(gridParams);
        gridParams->SetUse(CompoundHasDefaultEditor(kind) ? TParamGridUse::UnionMembers
                                                          : TParamGridUse::OtherMembers);
        gridParams->setProperty("helpContext", HelpContext::Members);
        lblCompoundSeparator->setVisible(CompoundHasSeparator(kind));
        editCompoundSeparator->setVisible(CompoundHasSeparator(kind));
        SetForward(CompoundComplete(gridParams->CompleteRowCount()));
        break;
    }
    case wpDateTime: {
        const std::string format = Code(editFormat->text());
        const bool date = DateFormatEnabled(format);
        // A date format is kept only while the format calls for one. Clearing the field runs this
        // case a second time from within; the field is empty by then, so that run goes straight
        // through, and the outer one goes on to the same result.
        if (!date && !editDateFormat->text().isEmpty())
            editDateFormat->clear();  // comes back here through its change
        lblDateFormat->setEnabled(date);
        editDateFormat->setEnabled(date);
        SetForward(DateTimeComplete(format, Code(editDateFormat->text())));
        break;
    }
    case wpNone:
        break;
    }
}

void TfrmTypeWizard::Reevaluate() {
    if (currentPage_ != wpNone)
        EnterPage(currentPage_);
}

void TfrmTypeWizard::EvaluateFunction(bool trimName) {
    SetForward(
        FunctionComplete(Code(editFunctionName->text()), trimName, gridParams->CompleteRowCount()));
}

void TfrmTypeWizard::SetForward(bool enabled) {
    // The page's verdict is kept apart from the check of the characters. Say the page is complete
    // and a character the code page lacks is typed: the button goes off, but forwardByRule_ stays
    // true. Once the character is deleted, CheckTexts can switch the button on again from the
    // stored value.
    forwardByRule_ = enabled;
    btnNext->setEnabled(enabled && foreign_.empty());
}

void TfrmTypeWizard::CheckTexts() {
    // Looks at the editable text fields of all pages, not just the visible one, because Values
    // converts them all and fails on the first bad one. A character left on one page therefore
    // holds the button back on the others too. The loops stop asking after the first find, and its
    // code is the one named in the message.
    foreign_.clear();
    for (QLineEdit* edit :
         {editTypeName, editDescription, editDefaultExt, editObjectList, editRefList, editPrefix,
          editFunctionName, editArraySeparator, editCompoundSeparator, editFormat, editDateFormat})
        if (foreign_.empty())
            foreign_ = ForeignCharCode(edit->text());
    for (QPlainTextEdit* memo : {memoValues, memoUnits})
        if (foreign_.empty())
            foreign_ = ForeignCharCode(memo->toPlainText());
    lblRefused->setText(foreign_.empty() ? QString()
                                         : ToQString(Format(Texts::CharNotInCodePage, {foreign_})));
    lblRefused->setVisible(!foreign_.empty());
    // Applies the last verdict again under the new foreign_. Handlers that evaluate the page
    // afterwards replace it with a fresh one.
    SetForward(forwardByRule_);
}

void TfrmTypeWizard::btnNextClick() {
    switch (currentPage_) {
    case wpGeneral: {
        std::string name;
        // No message here: the line under the pages already names the character.
        if (!FromQString(editTypeName->text(), name))
            return;
        // Checked on leaving the first page, so that a name the type list refuses does not come to
        // light after the whole definition has been entered. An empty text means the name is
        // accepted.
        if (const std::string refusal = NameRefusal(*context_.Globals.HTMLTypes, name);
            !refusal.empty()) {
            context_.Messages.Error(refusal);
            return;
        }
        ShowTab(wpKind);
        break;
    }
    case wpKind:
        ShowTab(PageOfKind(chosenKind_));
        break;
    default:
        // The order counts: Values reads stored rows, so the row being entered has to be stored
        // before the type is built. When either step answers false the dialog stays open on the
        // same page.
        if (!StorePendingRows(currentPage_) || !BuildType())
            return;
        accept();
        break;
    }
}

void TfrmTypeWizard::btnPreviousClick() {
    if (currentPage_ == wpKind)
        ShowTab(wpGeneral);
    else if (currentPage_ > wpKind)
        ShowTab(wpKind);
}

bool TfrmTypeWizard::StorePendingRows(TPage page) {
    TDefinitionGrid* grid = nullptr;
    int first = 0, second = 0;
    if (page == wpURL) {
        grid = gridFilters;
        first = TFilterTable::fldDESCR;
        second = TFilterTable::fldFILTER;
    } else if (page == wpFunction || page == wpCompound) {
        grid = gridParams;
        first = TParamTable::fldPARAM;
        second = TParamTable::fldTYPE;
    }
    // The other pages have no grid, so nothing can be pending there.
    if (!grid)
        return true;
    // An open cell editor holds text the row does not have yet. It is committed first, or a row
    // whose only text is still in the editor would look empty below and be thrown away.
    if (!grid->CommitEdit())
        return false;
    // A new row that nothing was typed into is no row being entered (the
    // grid appends one on entering it and on the down arrow): it goes, so
    // that it does not stand between the user and Finish.
    TRowSet& rows = grid->Rows();
    if (rows.State() == TRowSetState::Insert) {
        auto empty = [&](int field) {
            const TFieldValue& v = rows.Value(rows.CurrentIndex(), field);
            return v.IsNull() || v.Text().empty();
        };
        // Both fields must be empty for the row to go. A description typed without a filter is no
        // empty row: it goes on to StorePending, whose rules accept or refuse it.
        if (empty(first) && empty(second)) {
            rows.Cancel();
            return true;
        }
    }
    return grid->StorePending();
}

bool TfrmTypeWizard::BuildType() {
    TValues values;
    if (!Values(values))
        return false;  // the line under the pages names the character
    try {
        // Opened before the type list is touched, so that the addition becomes one step of the
        // history. When the build throws, the scope is closed before the handler below shows the
        // message.
        TUndoScope step(context_.Steps, Format(Texts::StepAdd, {Texts::StepNounType, values.Name}),
                        {TUndoUnit::Types()});
        // The qualification is needed: inside the class the plain name means this method, not the
        // function of the namespace.
        TypeDefinition::BuildType(*context_.Globals.HTMLTypes, values);
    } catch (const EError& e) {
        context_.Messages.Error(e.what());
        return false;
    }
    // Set after the build has succeeded, so it does not name a type that was refused.
    builtName_ = values.Name;
    return true;
}

void TfrmTypeWizard::FillTypeLists() {
    // A new type is not in the list yet, so no name has to be left out; the editor's version
    // passes the type being edited.
    SetTypeNames(OfferedTypeNames(*context_.Globals.HTMLTypes));
}

void TfrmTypeWizard::SetTypeNames(const std::vector<std::string>& names) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        list << ToQString(name);
    // The choice stays when its name is still offered.
    const QString chosen =
        cboxElementType->currentIndex() >= 0 ? cboxElementType->currentText() : QString();
    {
        // Replacing the list resets the combo box's selection, which would be reported as a choice
        // by the user. The blocker silences the combo box but not its model, so the box still
        // learns of the new list.
        const QSignalBlocker block(cboxElementType);
        static_cast<QStringListModel*>(cboxElementType->model())->setStringList(list);
        // Restored by name, as the position may have moved: with "B" chosen in A, B, C, a new list
        // B, C gives index 0 instead of 1. A name no longer offered gives -1, no selection.
        cboxElementType->setCurrentIndex(chosen.isEmpty() ? -1 : list.indexOf(chosen));
    }
    gridParams->SetTypeNames(names);
}

// ---- Single-choice lists ----------------------------------------------------------

void TfrmTypeWizard::CheckOnly(QListWidget* list, int row) {
    // Shared by both lists; their itemChanged handlers do nothing while it is set. A row of -1
    // matches no entry and so unticks the whole list.
    settingChecks_ = true;
    for (int i = 0; i < list->count(); ++i) {
        const Qt::CheckState state = i == row ? Qt::Checked : Qt::Unchecked;
        if (list->item(i)->checkState() != state)
            list->item(i)->setCheckState(state);
    }
    settingChecks_ = false;
}

void TfrmTypeWizard::lboxTypeKindsClickCheck(QListWidgetItem* item) {
    chosenKind_ =
        SingleChoiceClick(chosenKind_, lboxTypeKinds->row(item), item->checkState() == Qt::Checked);
    CheckOnly(lboxTypeKinds, chosenKind_);
    UserChanged();
    SetForward(KindComplete(chosenKind_));
}

void TfrmTypeWizard::lboxTypeKindsSelect() {
    // The highlighted row, not the ticked one: the user can read about a kind without choosing it.
    // Without a current row the number is -1, and the test keeps it away from the text tables.
    const int row = lboxTypeKinds->currentRow();
    if (row < 0 || row >= KindCount) {
        lblKindExplanation->clear();
        lblKindExample->clear();
        return;
    }
    lblKindExplanation->setText(ToQString(Texts::WizardKindExplanations[row]));
    lblKindExample->setText(
        ToQString(std::string(Texts::WizardExamplePrefix) + Texts::WizardKindExamples[row]));
}

void TfrmTypeWizard::lboxTextFormatsClickCheck(QListWidgetItem* item) {
    chosenTextFormat_ = SingleChoiceClick(chosenTextFormat_, lboxTextFormats->row(item),
                                          item->checkState() == Qt::Checked);
    CheckOnly(lboxTextFormats, chosenTextFormat_);
    UserChanged();
    // Called directly, since this is the text page's own list. In the editor the button is Ok and
    // follows the same rule while the text page is its kind page.
    SetForward(TextComplete(chosenTextFormat_));
}

void TfrmTypeWizard::lboxTextFormatsSelect() {
    const int row = lboxTextFormats->currentRow();
    lblFormatExplanation->setText(row >= 0 && row < TextFormatCount
                                      ? ToQString(Texts::WizardTextFormatExplanations[row])
                                      : QString());
}

// ---- Values -----------------------------------------------------------------------

bool TfrmTypeWizard::Values(TValues& values) const {
    // Collected in a local and handed over at the very end, so a failed conversion leaves the
    // caller's values as they were.
    TValues v;
    auto text = [](const QString& from, std::string& to) { return FromQString(from, to); };
    // Controls of all pages are read, whatever the chosen kind, so a character the code page lacks
    // fails the call even on a page that is not shown. CheckTexts covers the editable ones among
    // these fields and has explained the refusal by then.
    if (!text(editTypeName->text(), v.Name) || !text(editDescription->text(), v.Description) ||
        !text(memoValues->toPlainText(), v.ValuesText) ||
        !text(memoUnits->toPlainText(), v.UnitsText) ||
        !text(editDefaultExt->text(), v.DefaultExtension) ||
        !text(editObjectList->text(), v.ObjectListName) ||
        !text(editRefList->text(), v.RefListName) || !text(editPrefix->text(), v.Prefix) ||
        !text(editFunctionName->text(), v.FunctionName) ||
        !text(editArraySeparator->text(), v.ArraySeparator) ||
        !text(editCompoundSeparator->text(), v.CompoundSeparator) ||
        !text(editFormat->text(), v.DateTimeFormat) ||
        !text(editDateFormat->text(), v.DateFormat) || !text(editTimeFormat->text(), v.TimeFormat))
        return false;
    // Nothing selected is no failure: ElementType stays empty, and judging that is left to
    // ArrayComplete.
    if (cboxElementType->currentIndex() >= 0 &&
        !text(cboxElementType->currentText(), v.ElementType))
        return false;
    v.Kind = chosenKind_;
    v.TextFormat = chosenTextFormat_;
    v.SetMaxLength = chkMaxLength->isChecked();
    v.MaxLength = spinMaxLength->value();
    // -1 when no entry is chosen, which Choose turns back into an empty group; FilterChoice below
    // works the same way.
    v.ListChoice = btngLists->checkedId();
    v.Logical = chkLogical->isChecked();
    v.CaseSensitive = chkCaseSensitive->isChecked();
    v.AllowNotInList = chkNotInList->isChecked();
    v.SetMinValue = chkMinValue->isChecked();
    v.MinValue = spinMinValue->value();
    v.SetMaxValue = chkMaxValue->isChecked();
    v.MaxValue = spinMaxValue->value();
    v.IntegerOnly = chkIntegerOnly->isChecked();
    v.FilterChoice = btngFilters->checkedId();
    // The filters come as typed, every stored row of them, while the parameters further down are
    // reduced to complete rows. Neither grid is asked to store anything here, so callers run
    // StorePendingRows first.
    v.Filters = gridFilters->Pairs();
    v.SelfReference = chkSelfReference->isChecked();
    v.FreeParameters = chkFreeParameters->isChecked();
    v.Parameters = gridParams->CompletePairs();
    v.DefaultType = gridParams->DefaultEditorType();
    v.AllowDuplicates = chkAllowDuplicates->isChecked();
    v.SetMinCount = chkMinCount->isChecked();
    v.MinCount = spinMinCount->value();
    v.SetMaxCount = chkMaxCount->isChecked();
    v.MaxCount = spinMaxCount->value();
    v.GroupSize = spinGroupSize->value();
    v.ShowAsSubproperties = chkShowAsSub->isChecked();
    values = std::move(v);
    return true;
}

// Writes to the controls as a user would, so their handlers run and UserChanged is called; a
// caller that tracks changes has to reset its flag afterwards. The offered type names must be
// filled in before, and several controls below depend on one set earlier.
void TfrmTypeWizard::SetValues(const TValues& v) {
    editTypeName->setText(ToQString(v.Name));
    editDescription->setText(ToQString(v.Description));
    // A number that is no valid kind becomes -1, so that the list shows no tick instead of
    // chosenKind_ pointing outside the tables.
    chosenKind_ = KindComplete(v.Kind) ? v.Kind : -1;
    CheckOnly(lboxTypeKinds, chosenKind_);
    chosenTextFormat_ = TextComplete(v.TextFormat) ? v.TextFormat : -1;
    CheckOnly(lboxTextFormats, chosenTextFormat_);
    chkMaxLength->setChecked(v.SetMaxLength);
    // The spin boxes clamp to their range: a value beyond it shows as the nearest limit, and
    // Values would then read that limit.
    spinMaxLength->setValue(v.MaxLength);
    Choose(btngLists, v.ListChoice);
    memoValues->setPlainText(ToQString(v.ValuesText));
    chkCaseSensitive->setChecked(v.CaseSensitive);
    chkNotInList->setChecked(v.AllowNotInList);
    // "Logical values" is open only for two values; set it once the box holds them.
    chkLogical->setEnabled(LogicalEnabled(v.ValuesText));
    chkLogical->setChecked(v.Logical && chkLogical->isEnabled());
    chkMinValue->setChecked(v.SetMinValue);
    spinMinValue->setValue(v.MinValue);
    chkMaxValue->setChecked(v.SetMaxValue);
    spinMaxValue->setValue(v.MaxValue);
    chkIntegerOnly->setChecked(v.IntegerOnly);
    memoUnits->setPlainText(ToQString(v.UnitsText));
    Choose(btngFilters, v.FilterChoice);
    // Replaces the rows that are there; the first row is current afterwards.
    gridFilters->Fill(v.Filters);
    editDefaultExt->setText(ToQString(v.DefaultExtension));
    editObjectList->setText(ToQString(v.ObjectListName));
    editRefList->setText(ToQString(v.RefListName));
    // Before the prefix, because ticking this box clears that field.
    chkSelfReference->setChecked(v.SelfReference);
    editPrefix->setText(ToQString(v.Prefix));
    editFunctionName->setText(ToQString(v.FunctionName));
    chkFreeParameters->setChecked(v.FreeParameters);
    gridParams->Fill(v.Parameters, v.DefaultType);
    // findText answers -1 for a name that is not offered, which leaves the box without a
    // selection.
    cboxElementType->setCurrentIndex(cboxElementType->findText(ToQString(v.ElementType)));
    chkAllowDuplicates->setChecked(v.AllowDuplicates);
    if (v.ArraySeparator.empty()) {
        // An array stored without a separator shows an empty field, so that
        // an Ok after another change keeps it without one. The field's own
        // filter would put its last character back on hearing of it.
        const QSignalBlocker quiet(editArraySeparator);
        editArraySeparator->clear();
    } else {
        editArraySeparator->setText(ToQString(v.ArraySeparator.substr(0, 1)));
    }
    chkMinCount->setChecked(v.SetMinCount);
    spinMinCount->setValue(v.MinCount);
    chkMaxCount->setChecked(v.SetMaxCount);
    spinMaxCount->setValue(v.MaxCount);
    spinGroupSize->setValue(v.GroupSize);
    chkShowAsSub->setChecked(v.ShowAsSubproperties);
    // Without a stored separator the field keeps the character it holds, which in a new window is
    // the blank from MakeSeparatorField.
    if (!v.CompoundSeparator.empty())
        editCompoundSeparator->setText(ToQString(v.CompoundSeparator.substr(0, 1)));
    // The format goes before the date format, because it decides whether there is one: were the
    // date page current, a date format written under a format without a date would be cleared at
    // once by EnterPage.
    editFormat->setText(ToQString(v.DateTimeFormat));
    editDateFormat->setText(ToQString(v.DateFormat));
    editTimeFormat->setText(ToQString(v.TimeFormat));
}
