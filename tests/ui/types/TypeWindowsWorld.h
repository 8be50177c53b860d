#pragma once
// What the type windows need: globals holding a few types to refer to,
// scripted messages and windows, and the controls of the windows by name.
#include "reffiles/RefWorld.h"
#include "shell/Windows.h"
#include "support/ScriptedWindows.h"
#include "types/PropTypeSupport.h"
#include "types/TypeBuilders.h"
#include "ui/dialogs/DialogTesting.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

struct TTypeWindowsWorld : TRefWorld {
    // Length (numeric), Align (list of left and right) and Html (HTML text).
    TTypeWindowsWorld() {
        DefineNumericType(Types(), "Length", "", false, "px", true, 0, 100);
        TStringList values{"left", "right"};
        DefineListType(Types(), "Align", "", &values, true, false, false);
        DefineTextType(Types(), "Html", "", false, 0, 0x7FFFFFFF);
        Types().Modified = false;
    }

    TTypesContext Context() { return {globals, settings, messages, windows}; }
    TType* Find(const std::string& name) { return FindType(Types(), name); }

    TScriptedWindows windows;
};

// Checks or unchecks an entry of a check list as a click on its box does.
inline void ClickCheck(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The entries of a check list that are checked.
inline std::vector<int> Checked(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

// The captions of the tabs shown, in order.
inline QStringList ShownTabs(const QTabWidget* tabs) {
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            captions << tabs->tabText(i);
    return captions;
}
