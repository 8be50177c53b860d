/*
 * Edits data_, a copy of one attribute's rules: Load fills it, Show puts it into the controls,
 * each click writes back to it, and Apply hands it to the model. The multiple-tags list is a
 * second way to apply, with its own flag; when that flag is set, Apply takes the list's way and
 * has the grid rebuilt.
 */
#include "ui/pane/AttributePage.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/qt/QtText.h"
#include "ui/pane/CheckListModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>

namespace {

// Returns the widget with its own type, so that a control is made, named and tied to its help
// context in one expression.
template <class T> T* Named(T* widget, const char* name, int helpContext) {
    widget->setObjectName(QLatin1String(name));
    widget->setProperty("helpContext", helpContext);
    return widget;
}

}  // namespace

TAttributePage::TAttributePage(TPaneContext& context, QWidget* parent)
    : TPanePage(context, parent) {
    setObjectName(QStringLiteral("pageAttribute"));
    namespace H = HelpContext;
    chkMandatory = Named(new QCheckBox(ToQString(Texts::AttrPaneMandatory), this), "chkMandatory",
                         H::AttrMandatory);
    rbURL = Named(new QRadioButton(ToQString(Texts::AttrPaneURL), this), "rbURL", H::AttrIsURL);
    chkLoaded = Named(new QCheckBox(ToQString(Texts::AttrPaneLoaded), this), "chkLoaded",
                      H::URLLoadedWithDocument);
    rbURLBase =
        Named(new QRadioButton(ToQString(Texts::AttrPaneURLBase), this), "rbURLBase", H::URLBase);
    rbAnchor =
        Named(new QRadioButton(ToQString(Texts::AttrPaneAnchor), this), "rbAnchor", H::URLAnchor);
    rbNone = Named(new QRadioButton(ToQString(Texts::AttrPaneNone), this), "rbNone", H::URLNone);
    auto* choices = new QButtonGroup(this);
    for (QRadioButton* rb : {rbURL, rbURLBase, rbAnchor, rbNone})
        choices->addButton(rb);
    btnMultipleTags = new QPushButton(ToQString(Texts::AttrPaneMultipleTags), this);
    btnMultipleTags->setObjectName(QStringLiteral("btnMultipleTags"));
    lboxMultipleTags = new TCheckList(2, this);
    lboxMultipleTags->setObjectName(QStringLiteral("lboxMultipleTags"));
    lboxMultipleTags->setVisible(false);

    auto* loaded = new QHBoxLayout;
    loaded->addSpacing(20);
    loaded->addWidget(chkLoaded);
    auto* multiple = new QHBoxLayout;
    multiple->addWidget(btnMultipleTags);
    multiple->addStretch(1);

    Body()->addWidget(chkMandatory);
    Body()->addSpacing(6);
    Body()->addWidget(rbURL);
    Body()->addLayout(loaded);
    Body()->addWidget(rbURLBase);
    Body()->addWidget(rbAnchor);
    Body()->addWidget(rbNone);
    Body()->addSpacing(6);
    Body()->addLayout(multiple);
    Body()->addWidget(lboxMultipleTags, 1);
    Body()->addStretch(0);

    // The handlers hang on clicked, which setChecked does not emit; Show can therefore set the
    // controls without marking the page changed. With toggled, loading a row would count as an
    // edit.
    connect(chkMandatory, &QCheckBox::clicked, this, [this](bool on) {
        data_.Mandatory = on;
        SetChanged(true);
    });
    connect(chkLoaded, &QCheckBox::clicked, this, [this](bool on) {
        data_.Loaded = on;
        SetChanged(true);
    });
    for (QRadioButton* rb : {rbURL, rbURLBase, rbAnchor, rbNone})
        connect(rb, &QRadioButton::clicked, this, &TAttributePage::ChoiceClick);
    // The list is built when asked for, and Load refills it only while it is shown, so moving
    // through rows with the list hidden does not build it.
    connect(btnMultipleTags, &QPushButton::clicked, this, [this] {
        FillMultipleTags();
        lboxMultipleTags->setVisible(true);
    });
    // Both flags are needed: the page's own says that there is something to store,
    // multiTagsChanged_ makes Apply take the list.
    connect(lboxMultipleTags, &TCheckList::ItemToggled, this, [this] {
        multiTagsChanged_ = true;
        SetChanged(true);
    });
    Show();
}

void TAttributePage::Load(const TPaneRow& row) {
    // A new row has no attribute yet: the page stays as it is (a new XML
    // attribute has just been made mandatory here).
    if (row.Attr.empty())
        return;
    const auto kind = static_cast<TTagType>(row.Kind);
    data_ = LoadAttributePane(Context().Ref, row.Tag, row.Attr, kind);
    Show();
    SetHeader(ToQString(Format(Texts::AttrPaneHeader, {row.Tag, row.Attr})));
    SetChanged(false);
    const bool offered = AttrMultipleTagsOffered(row.Kind);
    btnMultipleTags->setVisible(offered);
    if (!offered)
        lboxMultipleTags->setVisible(false);
    else if (lboxMultipleTags->isVisibleTo(this))
        FillMultipleTags();
    // FillMultipleTags clears the flag too, but it runs in one branch only; a toggle made for the
    // former row must not be applied to this one.
    multiTagsChanged_ = false;
}

bool TAttributePage::Apply(const TPaneRow& row) {
    TPaneContext& context = Context();
    const auto kind = static_cast<TTagType>(row.Kind);
    if (multiTagsChanged_) {
        // The whole kind is named as touched, since the list can change many tags and not just the
        // row's. The scope object lives until the return, past the rebuild of the grid.
        const TUndoScope step(context.Steps, Texts::StepDefineMultipleTags,
                              {TUndoUnit::WholeKind(kind)}, true);
        ApplyMultipleTags(context.Ref, kind, row.Attr, row.Type, row.Compat,
                          lboxMultipleTags->Items(), data_);
        // Cleared before the callbacks: with the flag still set, an Apply reached during the
        // rebuild would come down this way again.
        multiTagsChanged_ = false;
        if (context.Changed)
            context.Changed(TModelChange::Many());
        // The rebuild loads the page again; the post that applied the page
        // ends here.
        if (context.FillGrid)
            context.FillGrid();
        return false;
    }
    ApplyAttributeRules(context.Ref, row.Tag, row.Attr, kind, data_);
    SetChanged(false);
    return true;
}

// Records the row without going through Load, which returns early for a row with no attribute and
// so leaves the check mark set here alone.
void TAttributePage::CheckMandatory(const TPaneRow& row) {
    SetLoadedRow(row);
    // The new attribute starts from no rules, not from those of the
    // attribute shown before.
    data_ = TAttributePaneData{.HasRules = true, .Mandatory = true};
    Show();
    SetChanged(true);
}

// Without clearing the flag here, the next Apply would still write the list that was given up.
void TAttributePage::Discard() {
    multiTagsChanged_ = false;
    TPanePage::Discard();
}

void TAttributePage::HideMultipleTags() {
    lboxMultipleTags->setVisible(false);
}

bool TAttributePage::MultipleTagsShown() const {
    return lboxMultipleTags->isVisibleTo(this);
}

void TAttributePage::Show() {
    chkMandatory->setChecked(data_.Mandatory);
    chkLoaded->setChecked(data_.Loaded);
    switch (data_.Choice) {
    case TAttrChoice::URL:
        rbURL->setChecked(true);
        break;
    case TAttrChoice::URLBase:
        rbURLBase->setChecked(true);
        break;
    case TAttrChoice::Anchor:
        rbAnchor->setChecked(true);
        break;
    case TAttrChoice::None:
        rbNone->setChecked(true);
        break;
    }
    ShowEnabled();
}

// Follows data_, not the buttons, so it has to run after every change of data_.Choice: the choice
// can decide whether "loaded" may be checked. Without rules everything is greyed.
void TAttributePage::ShowEnabled() {
    rbNone->setVisible(AttrNoneVisible(data_));
    for (QWidget* w :
         std::initializer_list<QWidget*>{chkMandatory, rbURL, rbURLBase, rbAnchor, rbNone})
        w->setEnabled(data_.HasRules);
    chkLoaded->setEnabled(data_.HasRules && AttrLoadedEnabled(data_));
}

// Serves all four buttons. The clicked one is already checked when the signal comes: for rbAnchor
// the first two tests fail and the third gives Anchor; if none of the three is checked, the choice
// is None.
void TAttributePage::ChoiceClick() {
    data_.Choice = rbURL->isChecked()       ? TAttrChoice::URL
                   : rbURLBase->isChecked() ? TAttrChoice::URLBase
                   : rbAnchor->isChecked()  ? TAttrChoice::Anchor
                                            : TAttrChoice::None;
    ShowEnabled();
    SetChanged(true);
}

void TAttributePage::FillMultipleTags() {
    // CurrentRow is an optional callback; without it the row loaded last stands in.
    const TPaneRow row = Context().CurrentRow ? Context().CurrentRow() : LoadedRow();
    const auto kind = static_cast<TTagType>(row.Kind);
    lboxMultipleTags->Fill(MultipleTagsList(Context().Ref, kind, row.Attr, row.Type), true);
    multiTagsChanged_ = false;
}
