/*
 * Builds actions, dialog buttons and a notice label, each given the caller's object as Qt parent,
 * which then deletes it.
 */
#include "ui/Commands.h"

#include "base/Texts.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

QAction* MakeCommand(QObject* owner, const char* name, const char* caption, int helpContext,
                     const QKeySequence& shortcut) {
    auto* a = new QAction(ToQString(caption), owner);
    a->setObjectName(QLatin1String(name));
    // HelpContextOf and InstallWhatsThis look this property up by the same name, and 0 counts
    // there as no context.
    a->setProperty("helpContext", helpContext);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

TDialogButtons MakeDialogButtons(QDialog* dialog) {
    auto* ok = new QPushButton(ToQString(Texts::DialogOk), dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(ToQString(Texts::DialogCancel), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Neither button is in a layout yet; the caller has to place both.
    return {ok, cancel};
}

QLabel* MakeRefusedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblRefused"));
    label->setWordWrap(true);
    // Hidden explicitly, so showing the dialog does not reveal it.
    label->hide();
    return label;
}
