#pragma once
#include <QKeySequence>

class QAction;
class QDialog;
class QLabel;
class QObject;
class QPushButton;
class QWidget;

// A window's command: its object name (the tests find it by it), its caption
// from the table of texts, its help context in the property "helpContext",
// and its shortcut.
QAction* MakeCommand(QObject* owner, const char* name, const char* caption, int helpContext,
                     const QKeySequence& shortcut = {});

// The "Ok" (default) and "Cancel" buttons of a small dialog, closing it with
// accept and reject (Esc rejects as well).
struct TDialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
TDialogButtons MakeDialogButtons(QDialog* dialog);

// The line under a dialog's fields that says why Ok stays disabled; hidden
// until there is something to say.
QLabel* MakeRefusedLabel(QWidget* parent);
