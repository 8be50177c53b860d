// Times one edit of an attribute through the row protocol of the reference
// grid (add, rename, retype, delete) on grids of 5,000 and 50,000 rows. An
// edit touches its row and its entry only: the cost must not grow with the
// rows around it.
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Messages.h"
#include "rows/ReferenceEdits.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "types/PropTypeSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class TSilent : public IMessages {
public:
    TMsgAnswer Show(const std::string&, const std::string&, TMsgIcon, TMsgButtons) override {
        return TMsgAnswer::OK;
    }
};

// Tags of eight attributes each, their rows, and the row protocol.
struct TGrid {
    explicit TGrid(int rowCount) : ref(&types) {
        ref.Syntax = &syntax;
        for (const char* name : {"Text", "URL"})
            types.Rename(types.Add<TTextType>(), name);
        for (int i = 0; i < rowCount; ++i) {
            // Appended rather than "T" + ..., which GCC 12 warns about in Release.
            std::string tag = "T", attr = "a";
            tag += std::to_string(i / 8);
            attr += std::to_string(i % 8);
            EnsureTag(ref, tag, ttHTML);
            SetAttributeType(ref, tag, attr, ttHTML, "Text");
        }
        DefineReferenceFields(rows);
        rows.SetOnCalcFields(CalcReferenceFields);
        {
            TDisabledControls quiet(rows);
            AppendReferenceRows(ref, rows);
        }
        edits = std::make_unique<TReferenceEdits>(rows, ref, messages, [] {});
    }
    // The row of an attribute in the middle of the grid.
    void SelectMiddle() {
        rows.MoveTo(rows.RowCount() / 2);
        edits->CurrentTag = rows.AsString("TAG");
        edits->CurrentAttr = rows.AsString("ATTR");
    }

    TTypes types;
    THTMLReference ref;
    THTMLSyntaxParser2 syntax;
    TSilent messages;
    TRowSet rows;
    std::unique_ptr<TReferenceEdits> edits;
};

void BM_AddAndDeleteAttribute(benchmark::State& state) {
    TGrid grid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        grid.SelectMiddle();
        grid.edits->InsertAttributeRow();
        grid.rows.SetValue(fldATTR, "added");
        grid.rows.SetValue(fldTYPE, "URL");
        grid.rows.Post();
        grid.edits->DeleteAttributeRow();
    }
}

void BM_RenameAttribute(benchmark::State& state) {
    TGrid grid(static_cast<int>(state.range(0)));
    grid.SelectMiddle();
    const std::string names[] = {grid.rows.AsString("ATTR"), "renamed"};
    int i = 0;
    for (auto _ : state) {
        grid.edits->CurrentAttr = grid.rows.AsString("ATTR");
        grid.rows.SetValue(fldATTR, names[++i % 2]);
        grid.rows.Post();
    }
}

void BM_RetypeAttribute(benchmark::State& state) {
    TGrid grid(static_cast<int>(state.range(0)));
    grid.SelectMiddle();
    const char* types[] = {"Text", "URL"};
    int i = 0;
    for (auto _ : state) {
        grid.rows.SetValue(fldTYPE, types[++i % 2]);
        grid.rows.Post();
    }
}

}  // namespace

BENCHMARK(BM_AddAndDeleteAttribute)->Arg(5000)->Arg(50000);
BENCHMARK(BM_RenameAttribute)->Arg(5000)->Arg(50000);
BENCHMARK(BM_RetypeAttribute)->Arg(5000)->Arg(50000);
