/*
 * Edits the rules of one tag or element through a working copy, data_. Load fills data_ from the
 * model and Show pours it into the controls; the handlers of the user's actions change data_ first
 * and then mark the page changed, calling Show again where one choice affects other controls.
 * Apply reads the name afresh from its box, hands a copy of data_ to ApplyTagPane and reports the
 * result to the window. A rename ends with a rebuild of the grid, which loads this page again, so
 * everything pending has to be settled before that.
 */
#include "ui/pane/TagPage.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/Messages.h"
#include "platform/qt/QtText.h"
#include "ui/grid/CompatIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Hands the widget back, so that a control can be made, named and stored in one expression. A help
// context of 0 means none: the property is then not set at all.
template <class T> T* Named(T* widget, const char* name, int helpContext) {
    widget->setObjectName(QLatin1String(name));
    if (helpContext != 0)
        widget->setProperty("helpContext", helpContext);
    return widget;
}

// The lists are refilled whole: the structural tags of a large reference
// are thousands, added at once rather than one by one.
void ShowNames(QListWidget* list, const std::vector<std::string>& names) {
    // Taken before the list is cleared, because clearing loses the current row.
    const int row = list->currentRow();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        texts.append(ToQString(name));
    list->clear();
    list->addItems(texts);
    // The position is kept, not the name. With row 1 of three names removed, row 1 is current
    // again and now holds the name that followed; with the last row, 2, removed, 2 < 2 fails and
    // no row is selected.
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

}  // namespace

TTagPage::TTagPage(TPaneContext& context, QWidget* parent) : TPanePage(context, parent) {
    setObjectName(QStringLiteral("pageTag"));
    namespace H = HelpContext;
    auto* lblName = new QLabel(ToQString(Texts::TagPaneName), this);
    editName = Named(new QLineEdit(this), "editName", H::TagPageName);
    editName->setMaxLength(255);  // a name is a short string in the files
    lblName->setBuddy(editName);

    lblStartTag = new QLabel(ToQString(Texts::StartTagLabel), this);
    chkStartOptional =
        Named(new QCheckBox(ToQString(Texts::TagOptional), this), "chkStartOptional", H::StartTag);
    lblEndTag = new QLabel(ToQString(Texts::EndTagLabel), this);
    rbRequired =
        Named(new QRadioButton(ToQString(Texts::TagRequired), this), "rbRequired", H::EndTag);
    rbOptional =
        Named(new QRadioButton(ToQString(Texts::TagOptional), this), "rbOptional", H::EndTag);
    rbForbidden =
        Named(new QRadioButton(ToQString(Texts::TagForbidden), this), "rbForbidden", H::EndTag);
    chkEmptyTag = Named(new QCheckBox(ToQString(Texts::TagPaneEmptyTag), this), "chkEmptyTag", 0);

    lblCompat = new QLabel(ToQString(Texts::TagPaneCompatibility), this);
    cboxCompat = Named(new QComboBox(this), "cboxCompat", H::TagCompatibility);
    // The entries go in by value, so an index in the box is the Compat value itself: Show sets the
    // index from it and the activated handler stores the index back. Sorting or skipping entries
    // would break both.
    for (int v = 0; v < TagCompatEntries; ++v)
        cboxCompat->addItem(CompatIcon(v), CompatDescription(v));
    lblCompat->setBuddy(cboxCompat);

    // The box has no text of its own because a check box does not wrap its text; the label beside
    // it does, and carries the wording.
    chkStructural = Named(new QCheckBox(this), "chkStructural", H::Structural);
    lblStructural = Named(new QLabel(ToQString(Texts::TagPaneStructural), this), "lblStructural",
                          H::Structural);
    lblStructural->setWordWrap(true);
    lblStructural->setBuddy(chkStructural);
    chkDontInterpret = Named(new QCheckBox(ToQString(Texts::TagPaneDontInterpret), this),
                             "chkDontInterpret", H::DontInterpret);

    auto* lblAll = new QLabel(ToQString(Texts::TagPaneAllStructural), this);
    lboxAllStructural = Named(new QListWidget(this), "lboxAllStructural", H::AllStructuralTags);
    auto* lblEmbracing = new QLabel(ToQString(Texts::TagPaneEmbracing), this);
    lboxEmbracing = Named(new QListWidget(this), "lboxEmbracing", H::EmbracingTags);
    lblEquivalent = new QLabel(ToQString(Texts::TagPaneEquivalent), this);
    lboxEquivalent = Named(new QListWidget(this), "lboxEquivalent", H::EquivalentTags);
    auto button = [this](const char* text, const char* name, int help) {
        auto* b = Named(new QPushButton(ToQString(text), this), name, help);
        // Wide enough for two capital Ms in the current font plus 12 pixels, so the four buttons
        // are equally wide whatever their text.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        return b;
    };
    btnAddEmbracing = button(Texts::TagPaneAdd, "btnAddEmbracing", H::EmbracingTags);
    btnRemoveEmbracing = button(Texts::TagPaneRemove, "btnRemoveEmbracing", H::EmbracingTags);
    btnAddEquivalent = button(Texts::TagPaneAdd, "btnAddEquivalent", H::EquivalentTags);
    btnRemoveEquivalent = button(Texts::TagPaneRemove, "btnRemoveEquivalent", H::EquivalentTags);
    for (QListWidget* list : {lboxAllStructural, lboxEmbracing, lboxEquivalent}) {
        list->setMinimumHeight(60);
        // Lets the view measure one item instead of all of them, which matters with thousands of
        // names. It holds as long as each item is a single line in the same font.
        list->setUniformItemSizes(true);
    }

    // Layout: the name, the start and end tag side by side, the boxes, then
    // the structural tags with the two lists they feed beside them.
    auto* name = new QHBoxLayout;
    name->addWidget(lblName);
    name->addWidget(editName, 1);

    auto* tags = new QGridLayout;
    tags->addWidget(lblStartTag, 0, 0);
    tags->addWidget(chkStartOptional, 1, 0, Qt::AlignTop);
    tags->addWidget(lblEndTag, 0, 1);
    auto* ends = new QVBoxLayout;
    for (QRadioButton* rb : {rbRequired, rbOptional, rbForbidden})
        ends->addWidget(rb);
    tags->addLayout(ends, 1, 1);
    // Column 2 is empty and takes the spare width, which keeps the start and end tag choices
    // together on the left.
    tags->setColumnStretch(2, 1);

    auto* compat = new QHBoxLayout;
    compat->addWidget(lblCompat);
    compat->addWidget(cboxCompat, 1);

    auto* structural = new QHBoxLayout;
    structural->addWidget(chkStructural, 0, Qt::AlignTop);
    structural->addWidget(lblStructural, 1);

    auto* lists = new QGridLayout;
    lists->addWidget(lblAll, 0, 0);
    // Spans rows 1 to 4, so the long list stands beside both smaller ones, which sit in rows 1 and
    // 3.
    lists->addWidget(lboxAllStructural, 1, 0, 4, 1);
    auto buttons = [](QPushButton* add, QPushButton* remove) {
        // The stretches above and below keep the two buttons centred against the list they serve.
        auto* column = new QVBoxLayout;
        column->addStretch(1);
        column->addWidget(add);
        column->addWidget(remove);
        column->addStretch(1);
        return column;
    };
    lists->addWidget(lblEmbracing, 0, 2);
    lists->addLayout(buttons(btnAddEmbracing, btnRemoveEmbracing), 1, 1);
    lists->addWidget(lboxEmbracing, 1, 2);
    lists->addWidget(lblEquivalent, 2, 2);
    lists->addLayout(buttons(btnAddEquivalent, btnRemoveEquivalent), 3, 1);
    lists->addWidget(lboxEquivalent, 3, 2);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);

    Body()->addLayout(name);
    Body()->addLayout(tags);
    Body()->addWidget(chkEmptyTag);
    Body()->addLayout(compat);
    Body()->addLayout(structural);
    Body()->addWidget(chkDontInterpret);
    Body()->addLayout(lists, 1);

    // Only what the user does marks the page changed: the signals below are
    // those of the user's actions, not of setting the controls.
    connect(editName, &QLineEdit::textEdited, this, [this](const QString& text) {
        std::string name;
        // A character the code page lacks is reported when the page is
        // applied; until then the text stays as typed.
        if (!FromQString(text, name))
            name = text.toStdString();
        // This copy lets Show find the box equal to data_ and leave it alone while the user types.
        // Apply does not rely on it and converts the text of the box again.
        data_.Name = name;
        MarkChanged();
    });
    connect(chkStartOptional, &QCheckBox::clicked, this, [this](bool on) {
        data_.StartOptional = on;
        MarkChanged();
    });
    connect(chkEmptyTag, &QCheckBox::clicked, this, [this](bool on) {
        data_.EmptyTag = on;
        MarkChanged();
    });
    connect(chkDontInterpret, &QCheckBox::clicked, this, [this](bool on) {
        data_.DontInterpret = on;
        MarkChanged();
    });
    // The signal also comes when the user picks the entry already shown, so CompatChosen records a
    // deliberate choice even where the value stays the same.
    connect(cboxCompat, &QComboBox::activated, this, [this](int index) {
        data_.Compat = index;
        data_.CompatChosen = true;
        MarkChanged();
    });
    connect(rbRequired, &QRadioButton::clicked, this,
            [this] { EndTagClick(TEndTagChoice::Required); });
    connect(rbOptional, &QRadioButton::clicked, this,
            [this] { EndTagClick(TEndTagChoice::Optional); });
    connect(rbForbidden, &QRadioButton::clicked, this,
            [this] { EndTagClick(TEndTagChoice::Forbidden); });
    connect(chkStructural, &QCheckBox::clicked, this, [this](bool on) {
        data_.Structural = on;
        // The tick can change which other controls are enabled, so the page is shown again.
        // MarkChanged has to come after Show, as it does nothing while Show is running.
        Show();
        MarkChanged();
    });
    connect(btnAddEmbracing, &QPushButton::clicked, this, [this] { MoveIn(data_.Embracing); });
    connect(btnAddEquivalent, &QPushButton::clicked, this, [this] { MoveIn(data_.Equivalent); });
    connect(btnRemoveEmbracing, &QPushButton::clicked, this,
            [this] { MoveOut(data_.Embracing, lboxEmbracing); });
    connect(btnRemoveEquivalent, &QPushButton::clicked, this,
            [this] { MoveOut(data_.Equivalent, lboxEquivalent); });
    // Brings the controls in line with the initial data_ before any row has been loaded.
    Show();
}

void TTagPage::Load(const TPaneRow& row) {
    tag_ = row.Tag;
    kind_ = static_cast<TTagType>(row.Kind);
    data_ = LoadTagPane(Context().Ref, Context().StructuralTags, tag_, kind_);
    // Only a load changes the structural tags the page offers, and mostly
    // it offers the ones shown already: a reference may have thousands.
    if (data_.AllStructural != shownStructural_) {
        // The rows of this list must match data_.AllStructural one for one, as MoveIn uses the row
        // as an index into it. Skipping the refill keeps that true, because the names shown are
        // then equal.
        ShowNames(lboxAllStructural, data_.AllStructural);
        shownStructural_ = data_.AllStructural;
    }
    Show();
    SetHeader(ToQString(Format(Texts::TagPaneHeader, {tag_})));
    SetChanged(false);
}

// The row is ignored, since on leaving it is already the new selection; tag_ and kind_ say what is
// written.
bool TTagPage::Apply(const TPaneRow&) {
    TPaneContext& context = Context();
    // A copy, so that the name settled below does not get into data_ if the apply is refused.
    TTagPaneData data = data_;
    std::string name;
    // Checked before the undo step is opened or the model touched. On refusal the changed flag
    // stays set, so the text can be corrected and applied again.
    if (!FromQString(editName->text(), name)) {
        context.Messages.Error(
            Format(Texts::CharNotInCodePage, {ForeignCharCode(editName->text())}));
        return false;
    }
    // A cleared name box renames nothing.
    data.Name = name.empty() ? tag_ : name;
    // Kept because tag_ follows the new name during ApplyTagPane, while the report to Changed
    // needs the old one too.
    const std::string loaded = tag_;
    const char* noun = kind_ == ttXML ? Texts::StepNounElement : Texts::StepNounTag;
    // Opened before the model is written, with the entry under its old and its new name, so that a
    // rename is covered on both sides. It stays open until the method returns.
    const TUndoScope step(
        context.Steps,
        Format(data.Name != tag_ ? Texts::StepRename : Texts::StepChange, {noun, tag_}),
        {TUndoUnit::Entry(kind_, tag_), TUndoUnit::Entry(kind_, data.Name)});
    const TTagApply done =
        ApplyTagPane(context.Ref, context.StructuralTags, context.Messages, tag_, kind_, data);
    // Leaves the page marked changed, with the user's choices still in data_.
    if (done == TTagApply::Refused)
        return false;
    if (context.Changed)
        context.Changed(TModelChange::Entry(kind_, loaded, tag_));
    // Takes the name the entry now goes by, which also replaces an empty one left by a cleared
    // box.
    data_.Name = tag_;
    // The choice has been used up; a later apply counts the compatibility as chosen only if the
    // user picks it again.
    data_.CompatChosen = false;
    // Has to come before FillGrid. The rebuild selects the row again, and ShowPage does not load a
    // page that is still marked changed for the same row.
    SetChanged(false);
    if (done == TTagApply::Renamed && context.FillGrid)
        context.FillGrid();
    return true;
}

// Sets every control from data_ except the list of all structural tags, which Load fills. While
// showing_ is true MarkChanged does nothing, so filling the controls cannot pass for an edit.
void TTagPage::Show() {
    showing_ = true;
    const bool html = TagPaneShowsHTMLControls(kind_);
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblStartTag, chkStartOptional, lblEndTag, rbRequired, rbOptional, rbForbidden,
             chkStructural, lblStructural, chkDontInterpret, lblCompat, cboxCompat})
        w->setVisible(html);
    chkEmptyTag->setVisible(!html);

    // Setting the text, even to the same value, would move the cursor to the end, so a name the
    // user is in the middle of is left untouched.
    if (editName->text() != ToQString(data_.Name))
        editName->setText(ToQString(data_.Name));
    chkStartOptional->setChecked(data_.StartOptional);
    // Radio buttons of one parent exclude each other; none checked needs the
    // exclusion off for a moment.
    for (QRadioButton* rb : {rbRequired, rbOptional, rbForbidden})
        rb->setAutoExclusive(false);
    // At most one of the three comparisons holds. When none does, all three buttons end up clear,
    // which is why the exclusion is off here.
    rbRequired->setChecked(data_.EndTag == TEndTagChoice::Required);
    rbOptional->setChecked(data_.EndTag == TEndTagChoice::Optional);
    rbForbidden->setChecked(data_.EndTag == TEndTagChoice::Forbidden);
    for (QRadioButton* rb : {rbRequired, rbOptional, rbForbidden})
        rb->setAutoExclusive(true);
    chkEmptyTag->setChecked(data_.EmptyTag);
    cboxCompat->setCurrentIndex(data_.Compat);
    chkStructural->setChecked(data_.Structural);
    chkDontInterpret->setChecked(data_.DontInterpret);
    ShowNames(lboxEmbracing, data_.Embracing);
    ShowNames(lboxEquivalent, data_.Equivalent);
    ShowEnabled();
    showing_ = false;
}

// Without rules nearly all the controls are disabled. With them, those listed first are enabled
// outright, while the rest also depend on TagPaneEnabled, which works from the current choices;
// that is why this runs on each Show.
void TTagPage::ShowEnabled() {
    const TTagPaneEnabled e = TagPaneEnabled(data_);
    const bool rules = data_.HasRules;
    for (QWidget* w : std::initializer_list<QWidget*>{
             editName, rbRequired, rbOptional, rbForbidden, chkEmptyTag, cboxCompat,
             lboxAllStructural, lboxEmbracing, btnAddEmbracing, btnRemoveEmbracing})
        w->setEnabled(rules);
    chkStartOptional->setEnabled(rules && e.StartOptional);
    chkStructural->setEnabled(rules && e.Structural);
    lblStructural->setEnabled(rules && e.Structural);
    chkDontInterpret->setEnabled(rules && e.DontInterpret);
    for (QWidget* w : std::initializer_list<QWidget*>{lblEquivalent, lboxEquivalent,
                                                      btnAddEquivalent, btnRemoveEquivalent})
        w->setEnabled(rules && e.Equivalent);
}

void TTagPage::MarkChanged() {
    if (!showing_)
        SetChanged(true);
}

// The choice goes through ChooseEndTag, which gets the whole of data_, so the page is shown again
// in full rather than just the three buttons.
void TTagPage::EndTagClick(TEndTagChoice choice) {
    ChooseEndTag(data_, choice);
    Show();
    MarkChanged();
}

// The target is one of the lists inside data_, changed in place; Show then refills its box from
// it. With no current row the index is -1 and nothing is added.
void TTagPage::MoveIn(std::vector<std::string>& target) {
    const int row = lboxAllStructural->currentRow();
    if (row >= 0 && row < static_cast<int>(data_.AllStructural.size()))
        AddTagName(target, data_.AllStructural[row]);
    Show();
    MarkChanged();
}

void TTagPage::MoveOut(std::vector<std::string>& source, QListWidget* list) {
    // The box was filled from this same list in the same order, so its row is the index of the
    // name to remove. It is read before Show refills the box.
    RemoveTagName(source, list->currentRow());
    Show();
    MarkChanged();
}
