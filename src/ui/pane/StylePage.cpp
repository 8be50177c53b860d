/*
 * Shows one CSS property as two check lists, the tags that take it and its sub-properties, and
 * writes both back when the grid row is stored. Load fills the lists from the model and remembers
 * the property; a toggled item or AutoDefine marks the page changed. Apply reads the items
 * straight from the lists, so the page keeps no second copy of them to hold in step.
 */
#include "ui/pane/StylePage.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/qt/QtText.h"
#include "rows/StylePane.h"
#include "ui/pane/CheckListModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

TStylePage::TStylePage(TPaneContext& context, QWidget* parent) : TPanePage(context, parent) {
    setObjectName(QStringLiteral("pageStyle"));
    auto* lblTags = new QLabel(ToQString(Texts::StylePageTags), this);
    lboxTags = new TCheckList(2, this);
    lboxTags->setObjectName(QStringLiteral("lboxTags"));
    lboxTags->setProperty("helpContext", HelpContext::StyleTags);
    lblTags->setBuddy(lboxTags);

    auto* lblSubStyles = new QLabel(ToQString(Texts::StylePageSubStyles), this);
    lboxSubStyles = new TCheckList(1, this);
    lboxSubStyles->setObjectName(QStringLiteral("lboxSubStyles"));
    lboxSubStyles->setProperty("helpContext", HelpContext::SubProperties);
    lblSubStyles->setBuddy(lboxSubStyles);

    btnAutoDefine = new QPushButton(ToQString(Texts::StylePageAutoDefine), this);
    btnAutoDefine->setObjectName(QStringLiteral("btnAutoDefine"));
    btnAutoDefine->setProperty("helpContext", HelpContext::AutoDefine);
    auto* autoRow = new QHBoxLayout;
    autoRow->addWidget(btnAutoDefine);
    autoRow->addStretch(1);

    QVBoxLayout* body = Body();
    body->addWidget(lblTags);
    body->addWidget(lboxTags, 1);
    body->addWidget(lblSubStyles);
    body->addWidget(lboxSubStyles, 1);
    body->addLayout(autoRow);

    connect(lboxTags, &TCheckList::ItemToggled, this, [this] { SetChanged(true); });
    connect(lboxSubStyles, &TCheckList::ItemToggled, this, [this] { SetChanged(true); });
    connect(btnAutoDefine, &QPushButton::clicked, this, &TStylePage::AutoDefine);
}

void TStylePage::Load(const TPaneRow& row) {
    property_ = row.Attr;
    TStylePane pane = LoadStylePane(Context().Ref, property_, &tagOrder_);
    // Both lists stay scrolled where they were, so that moving from one
    // property to the next keeps the same tags in sight.
    lboxTags->Fill(std::move(pane.Tags), true);
    lboxSubStyles->Fill(std::move(pane.SubStyles), true);
    SetHeader(ToQString(Format(Texts::StylePageHeader, {property_})));
    SetChanged(false);
    autoDefined_ = false;
}

void TStylePage::AutoDefine() {
    // The tags are passed empty because only the sub-properties are refilled from the result; what
    // the user ticked in lboxTags stays as it is.
    TStylePane pane{property_, {}, lboxSubStyles->Items()};
    AutoDefineSubStyles(pane);
    lboxSubStyles->Fill(std::move(pane.SubStyles), true);
    autoDefined_ = true;
    SetChanged(true);
}

bool TStylePage::Apply(const TPaneRow& row) {
    SetChanged(false);
    // Read and cleared in one go, so one press of the button names one step and the next apply
    // counts as an ordinary change.
    const bool autoDefined = std::exchange(autoDefined_, false);
    // Must be made before property_ is overwritten, since it needs the old and the new name. With
    // "margin" loaded and the row stored as "margins", the step covers both; without a rename the
    // two units are the same.
    const TUndoScope step(Context().Steps,
                          autoDefined ? std::string(Texts::StepAutoDefine)
                                      : Format(Texts::StepChange, {Texts::StepNounStyle, row.Attr}),
                          {TUndoUnit::Style(property_), TUndoUnit::Style(row.Attr)}, autoDefined);
    // The row may have been renamed as it was stored: its property now
    // goes by the row's name.
    property_ = row.Attr;
    ApplyStylePane(Context().Ref, {property_, lboxTags->Items(), lboxSubStyles->Items()},
                   Context().Messages);
    // There is no refusing path here, so this page does not hold up the storing of the row.
    return true;
}
