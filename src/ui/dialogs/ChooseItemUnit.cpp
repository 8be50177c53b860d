/*
 * Lets the user pick one item from a combo box and reports it as an index into the list it was
 * given, or -1 for none. Items with compatibility pictures make a plain drop-down list; without
 * pictures the box can be typed into and completes names. Either way each change runs TextChanged,
 * which allows Ok only while Chosen finds an item.
 */
#include "ui/dialogs/ChooseItemUnit.h"

#include "platform/qt/QtText.h"
#include "shell/Windows.h"
#include "ui/Commands.h"
#include "ui/grid/CompatIcons.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmChooseItem::TfrmChooseItem(const TItemChoice& choice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmChooseItem");
    setWindowTitle(ToQString(choice.Caption));
    setProperty("helpContext", choice.HelpContext);

    lblPrompt = new QLabel(ToQString(choice.Prompt), this);
    lblPrompt->setObjectName("lblPrompt");
    lblPrompt->setWordWrap(true);
    cboxItem = new QComboBox(this);
    cboxItem->setObjectName("cboxItem");
    cboxItem->setProperty("helpContext", choice.HelpContext);
    cboxItem->setMaxVisibleItems(16);
    lblPrompt->setBuddy(cboxItem);
    // Before the items: choosing one tells Ok.
    const TDialogButtons okCancel = MakeDialogButtons(this);
    btnOk = okCancel.ok;
    btnCancel = okCancel.cancel;
    const bool pictures = !choice.CompatValues.empty();
    cboxItem->setIconSize(QSize(16, 16));
    for (std::size_t i = 0; i < choice.Items.size(); ++i) {
        // There may be fewer values than items: with three items and two values, the third is
        // added without a picture.
        if (pictures && i < choice.CompatValues.size())
            cboxItem->addItem(CompatIcon(choice.CompatValues[i]), ToQString(choice.Items[i]));
        else
            cboxItem->addItem(ToQString(choice.Items[i]));
    }
    // A long list of names is typed into, as the Type cell is.
    if (!pictures) {
        cboxItem->setEditable(true);
        // Typed text must not become an item, or Chosen would find it and return an index beyond
        // the caller's list.
        cboxItem->setInsertPolicy(QComboBox::NoInsert);
        QStringList items;
        for (int i = 0; i < cboxItem->count(); ++i)
            items.push_back(cboxItem->itemText(i));
        auto* completer = new QCompleter(items, cboxItem);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setFilterMode(Qt::MatchStartsWith);
        cboxItem->setCompleter(completer);
        connect(cboxItem, &QComboBox::editTextChanged, this, &TfrmChooseItem::TextChanged);
    }
    cboxItem->setCurrentIndex(choice.Chosen);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(cboxItem);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    setTabOrder(cboxItem, btnOk);
    setTabOrder(btnOk, btnCancel);
    connect(cboxItem, &QComboBox::currentIndexChanged, this, &TfrmChooseItem::TextChanged);
    // The index was set before its signal was connected, so the state of Ok is worked out once by
    // hand.
    TextChanged();
}

int TfrmChooseItem::Chosen() const {
    if (!cboxItem->isEditable())
        return cboxItem->currentIndex();
    const QString text = cboxItem->currentText();
    // The spelling of the list wins over a typed one of another case.
    int found = cboxItem->findText(text, Qt::MatchExactly);
    if (found < 0)
        found = cboxItem->findText(text, Qt::MatchFixedString);
    return found;
}

void TfrmChooseItem::TextChanged() {
    btnOk->setEnabled(Chosen() >= 0);
}
