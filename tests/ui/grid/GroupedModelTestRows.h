#pragma once
#include "rows/RowSet.h"
#include "ui/grid/GroupedModel.h"

#include <optional>
#include <string>

// A row set shaped like the main grid's: the section is calculated from the
// kind, rows are grouped by section and tag and show attribute, type and
// compatibility.
struct TRefRows {
    enum { SECTION, TAG, ATTR, TYPE, COMPAT, TAGTYPE };
    TRowSet rs;

    TRefRows() {
        rs.AddField({.Name = "SECTION", .Size = 16, .Calculated = true, .Title = "Section"});
        rs.AddField({.Name = "TAG", .Size = 255, .Required = true, .Title = "Tag"});
        rs.AddField({.Name = "ATTR", .Size = 64, .Title = "Attribute"});
        rs.AddField({.Name = "TYPE", .Size = 64, .Title = "Type"});
        rs.AddField({.Name = "COMPAT", .Kind = TFieldKind::Integer, .Title = "Compatibility"});
        rs.AddField({.Name = "TAGTYPE", .Kind = TFieldKind::Integer});
        rs.SetOnCalcFields([](TCalcRow& row) {
            static const char* const names[] = {"HTML", "CSS",        "SSI", "ASP", "WML",
                                                "XML",  "JavaScript", "ASP", "PHP"};
            const int kind = row.AsInteger("TAGTYPE");
            row.SetValue("SECTION", kind >= 0 && kind < 9 ? names[kind] : "");
        });
    }

    TRowKey Add(int kind, const std::string& tag, const std::string& attr,
                const std::string& type = "Text", std::optional<int> compat = 0) {
        rs.Append();
        rs.SetValue(TAGTYPE, kind);
        rs.SetValue(TAG, tag);
        rs.SetValue(ATTR, attr);
        rs.SetValue(TYPE, type);
        if (compat)
            rs.SetValue(COMPAT, *compat);
        rs.Post();
        return rs.CurrentKey();
    }

    static void Configure(TGroupedModel& model) {
        model.SetColumns({ATTR, TYPE, COMPAT});
        model.SetGrouping({SECTION, TAG});
    }
};

// The tree as text: a group as its value with its children in braces, a data
// row as the code-page text of its first column ("_" when empty).
inline std::string Dump(const TGroupedModel& model, const QModelIndex& parent = {}) {
    std::string out;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (!out.empty())
            out += ' ';
        if (model.IsGroup(index)) {
            out += model.GroupPath(index).back().Value.AsString() + "{" + Dump(model, index) + "}";
        } else {
            const std::string text =
                model.RowSet().Value(model.RowOf(index), model.FieldOfColumn(0)).AsString();
            out += text.empty() ? "_" : text;
        }
    }
    return out;
}
