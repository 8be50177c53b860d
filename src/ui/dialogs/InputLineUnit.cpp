#include "ui/dialogs/InputLineUnit.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/EntryDialogs.h"
#include "platform/qt/QtText.h"
#include "ui/Commands.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

TfrmInputLine::TfrmInputLine(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmInputLine");

    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName("lblPrompt");
    lblPrompt->setWordWrap(true);
    lblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Room for up to three lines of prompt; a longer one is cut off.
    lblPrompt->setMaximumHeight(3 * lblPrompt->fontMetrics().lineSpacing());
    editLine = new QLineEdit(this);
    editLine->setObjectName("editLine");
    editLine->setMaxLength(255);  // what is asked for is a short string in the files
    lblPrompt->setBuddy(editLine);

    lblRefused = MakeRefusedLabel(this);

    const TDialogButtons okCancel = MakeDialogButtons(this);
    btnOk = okCancel.ok;
    btnCancel = okCancel.cancel;
    // Nothing in the constructor runs the Ok rule, so Ok stays disabled until SetText is called or
    // something is typed.
    btnOk->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(editLine);
    layout->addWidget(lblRefused);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    setTabOrder(editLine, btnOk);
    setTabOrder(btnOk, btnCancel);
    connect(editLine, &QLineEdit::textChanged, this, &TfrmInputLine::editLineChange);
}

void TfrmInputLine::SetPrompt(const std::string& prompt) {
    lblPrompt->setText(ToQString(prompt));
}

void TfrmInputLine::SetText(const std::string& text) {
    editLine->setText(ToQString(text));
    editLineChange();  // the same text again changes nothing, yet Ok must match it
}

bool TfrmInputLine::GetText(std::string& text) const {
    return FromQString(editLine->text(), text);
}

void TfrmInputLine::editLineChange() {
    const std::string foreign = ForeignCharCode(editLine->text());
    lblRefused->setText(foreign.empty() ? QString()
                                        : ToQString(Format(Texts::CharNotInCodePage, {foreign})));
    lblRefused->setVisible(!foreign.empty());
    FitHeight();
    std::string text;
    btnOk->setEnabled(foreign.empty() && GetText(text) && EntryDialogs::InputLineComplete(text));
}

// A wrapped line needs the height of its lines at the dialog's width, which
// the layout of a window already shown does not give it by itself: the
// dialog grows to hold it (and keeps the height the user gave it).
void TfrmInputLine::FitHeight() {
    if (!isVisible())
        return;
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    if (height() < needed)
        resize(width(), needed);
}

void TfrmInputLine::SetOkCheck(std::function<bool()> check) {
    okCheck_ = std::move(check);
}

void TfrmInputLine::accept() {
    // With no check set the dialog just closes. On a refusal the line is selected, so typing
    // replaces it.
    if (okCheck_ && !okCheck_()) {
        editLine->setFocus();
        editLine->selectAll();
        return;
    }
    QDialog::accept();
}

bool ShowInputLine(const std::string& prompt, const std::string& caption, std::string& text,
                   QWidget* parent) {
    TfrmInputLine dialog(parent);
    dialog.setWindowTitle(ToQString(caption));
    dialog.SetPrompt(prompt);
    dialog.SetText(text);
    // Cancel and the close button leave here, before text is touched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The result of the conversion is the answer, so true also means that text was written.
    return dialog.GetText(text);
}
