#pragma once
// What the main window needs: globals, settings whose reference files lie in
// a fresh folder, scripted messages, dialogs and windows.
#include "model/ReferenceEntries.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefWorld.h"
#include "support/ScriptedWindows.h"
#include "types/TypeBuilders.h"
#include "ui/grid/GroupedModel.h"
#include "ui/grid/GroupedView.h"
#include "ui/main/EditRefUnit.h"

#include <QAction>
#include <gtest/gtest.h>
#include <optional>
#include <string>

struct TEditRefWorld : TRefWorld {
    // Every sample reference.
    TEditRefWorld() { InstallSamples(dir); }

    // References that hold the types "Text", "URL" and "N/A" and no entries,
    // so that a test puts exactly its own entries into the model (after the
    // window has loaded the files, which replaces every kind).
    enum TSmall { Small };
    explicit TEditRefWorld(TSmall) {
        Install(TRefFile::Types, R"({"file": "types", "types": [)" + TextType("Text") + "," +
                                     TextType("URL") + "," + TextType("N/A") + "]}");
        Install(TRefFile::HTML, R"({"file": "html", "tags": []})");
        Install(TRefFile::CSS, R"({"file": "css", "properties": [], "rules": []})");
        Install(TRefFile::ASP,
                R"({"file": "asp", "directivesOnly": 0, "directives": [], "operators": []})");
        Install(TRefFile::SSI, R"({"file": "ssi", "commands": []})");
        Install(TRefFile::XML, R"({"file": "xml", "tags": []})");
        Install(TRefFile::WML, R"({"file": "wml", "tags": []})");
        Install(TRefFile::JavaScript, R"({"file": "javascript", "operators": []})");
        Install(TRefFile::PHP, R"({"file": "php", "operators": []})");
        Install(TRefFile::Compat, R"({"file": "compat", "entries": []})");
    }

    // The file of the reference, built from its JSON form.
    void Install(TRefFile f, const std::string& json) {
        dir.Write(RefFiles[static_cast<std::size_t>(f)].defaultFile, RefJson::Build(json));
    }
    static std::string TextType(const std::string& name) {
        return R"({"class": "TTextType", "name": ")" + name +
               R"(", "description": "", "hasEditor": 0, "format": -1, "maxLength": 255})";
    }

    TEditRefContext Context(TfrmLoading* loading = nullptr) {
        return {globals, settings, messages, dialogs, windows, loading};
    }

    // Takes out what loading put in besides the files' content (the built-in
    // "!DOCTYPE" and "?xml" entries of the tag kinds and their compatibility),
    // so that the model holds a test's own entries only.
    void ClearModel() {
        for (int kind = 0; kind < TfrmEditRef::GridKindCount; ++kind)
            Ref().Tags(static_cast<TTagType>(kind)).Clear();
        Ref().Compatibility = {};
    }

    // Entries put into the model by hand.
    void Type(const std::string& name) { DefineTextType(Types(), name, {}, false, 0, 0); }
    void Tag(TTagType kind, const std::string& tag) { EnsureTag(Ref(), tag, kind); }
    void Attr(TTagType kind, const std::string& tag, const std::string& attr,
              const std::string& type = "Text") {
        EnsureTag(Ref(), tag, kind);
        SetAttributeType(Ref(), tag, attr, kind, type);
    }
    void Style(const std::string& style, const std::string& type = "Text") {
        SetStyleType(Ref(), style, type);
    }

    TScriptedFileDialogs dialogs;
    TScriptedWindows windows;
};

// A command of the window by its object name ("actnDelete", "actnSaveHTML").
// Types a value into a cell of the window's current row, as its editor
// stores it.
inline void TypeInCell(TfrmEditRef& window, int field, const char* text) {
    TGroupedModel& model = window.GridModel();
    const QModelIndex cell =
        model.IndexOfKey(window.Rows().CurrentKey(), model.ColumnOfField(field));
    ASSERT_TRUE(cell.isValid());
    ASSERT_TRUE(model.setData(cell, QString::fromUtf8(text), Qt::EditRole));
}

// Leaves the current row for the first row of the grid.
inline void LeaveRow(TfrmEditRef& window) {
    window.Grid().CommitEdit();
    window.Grid().setCurrentIndex(window.GridModel().index(0, 0));
}

inline QAction* Action(const TfrmEditRef& window, const char* name) {
    auto* action = window.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// A node of the grid by its section and tag (the tag's row), or the row of
// one of the tag's attributes; invalid when there is none.
inline QModelIndex GridNode(const TGroupedModel& m, const std::string& section,
                            const std::string& tag, std::optional<std::string> attr = {}) {
    auto child = [&](const QModelIndex& parent, auto match) {
        for (int r = 0; r < m.rowCount(parent); ++r)
            if (match(m.index(r, 0, parent)))
                return m.index(r, 0, parent);
        return QModelIndex();
    };
    auto group = [&](const std::string& value) {
        return [&m, value](const QModelIndex& i) {
            return m.IsGroup(i) && m.GroupPath(i).back().Value.AsString() == value;
        };
    };
    QModelIndex node = child(child({}, group(section)), group(tag));
    if (attr)
        node = child(
            node, [&](const QModelIndex& i) { return i.data().toString().toStdString() == *attr; });
    return node;
}
