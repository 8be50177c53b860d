#pragma once
// What editing the rows of the reference grid does to the model: the row
// events that carry a stored row into the model, the rows of new entries and
// attributes, and deleting. The window only asks the user (dialogs, the
// deletion question) and moves the focus; everything else is here.
#include "base/Kinds.h"
#include "rows/ModelChange.h"
#include "rows/UndoImage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class IMessages;
class THTMLReference;
class TType;
class TFieldValue;
class TRowSet;
using TRowKey = std::int64_t;  // as rows/RowSet.h has it

// The entry an "&Add" command creates.
struct TNewEntry {
    TTagType Kind = ttHTML;
    // The name as the user gave it; the rule of the kind puts "@" or "#" in
    // front (CSS rules, SSI commands).
    std::string Name{};
    // Tags: the start- and end-tag code of the tag dialog (HTML only).
    int EndTagCode = 0;
    // Script operators: the folder and the operator's texts.
    std::string Folder{}, Description{}, Template{};
};

// What a command over many rows did: how many rows or attributes it
// changed, and the ones it left as they were, each with the reason, for the
// list the user is shown afterwards.
struct TBulkResult {
    int Changed = 0;
    std::vector<std::string> Refused;
};

class TReferenceEdits {
public:
    // Attaches the row events to `rows` (which has the fields of
    // DefineReferenceFields) and detaches them when destroyed. `cancelLater`
    // must cancel the row set's edit once the event that asks for it has
    // finished: an event cannot cancel the edit it runs in.
    TReferenceEdits(TRowSet& rows, THTMLReference& ref, IMessages& messages,
                    std::function<void()> cancelLater);
    ~TReferenceEdits();
    TReferenceEdits(const TReferenceEdits&) = delete;
    TReferenceEdits& operator=(const TReferenceEdits&) = delete;

    // The names the current row had when its editing began; empty for a row
    // being inserted. The window sets them on every change of the focused row
    // while no row is in editing.
    // A blank attribute is that of a new entry's row, which stands for none.
    std::string CurrentTag, CurrentAttr;
    // The kind a new row takes.
    int NewRecordKind = 0;
    // Applies the property pages that have unapplied changes when a row is
    // stored; false when applying ended the post (the rows were rebuilt).
    std::function<bool()> ApplyPages;
    // Told when a row's edit or insert was taken back, before anything else
    // the cancel does: what was pending for that row goes with it.
    std::function<void()> Cancelled;
    // Told after every change this puts into the model: a stored row (both
    // names of a rename), a deleted attribute or tag, a new entry.
    std::function<void(const TModelChange&)> Changed;
    // Where every change this puts into the model is recorded as a step of
    // the history; none records nothing.
    IUndoSteps* Steps = nullptr;

    // The word a step's name gives an entry of the kind ("tag", "rule") and
    // an attribute of it ("attribute", "operand").
    static const char* StepNoun(TTagType kind);
    static const char* StepAttributeNoun(TTagType kind);

    // The type the row's name has in the model (the attribute's, style
    // property's or operand's own), else the type its Type cell names; null
    // when neither is there. With two types equal but for case, the name
    // alone would always find the first.
    TType* RowType(int row) const;

    // Whether the tag of the row has other rows in its section.
    bool TagHasOtherRows(int row) const;

    // The name an entry gets under the rule of its kind.
    static std::string EntryName(const TNewEntry& entry);
    // Whether the entry can be added; false, once the user has been told why,
    // when the rule of its kind makes its name (or one of its texts) too long
    // for the files, or when the kind has the name already (in any case).
    // The dialogs that ask for an entry run it on Ok.
    bool CanAdd(const TNewEntry& entry) const;
    // Puts a new entry into the model and gives it its row, which is left in
    // editing for the entry's first attribute. False, after CanAdd's message,
    // when it cannot be added.
    bool AddEntry(const TNewEntry& entry);
    // A new row for an attribute of the current row's tag, left inserted.
    // False when there is no current row.
    bool InsertAttributeRow();

    // ---- What the user may change of a row ----
    // The Type and Compatibility cells of the row are shown but not for the
    // user to set: an entry of the type "N/A", a kind without compatibility
    // codes (the compatibility of those rows is -1).
    static bool CellLocked(const TRowSet& rows, int row, int field);
    // Whether a tag of that name may be deleted as a whole: not the ASP
    // directives, the CSS style properties' group or the "!DOCTYPE" and
    // "?xml" entries that loading puts back into every tag kind.
    static bool TagDeletable(std::string_view tag);

    // ---- Many rows at once ----
    // Each as one step of the history. The rows are given by their keys;
    // the rows the command leaves alone are listed in the result, not fatal.
    //
    // The field (fldTYPE with a type's name, fldCOMPAT with a value -1..6)
    // of every attribute row that allows it, each stored as the user's
    // edit of its cell and leaving of the row stores it. A row that has the
    // value already is left without a word. The current row is left
    // wherever the last row stored was.
    TBulkResult SetRowsField(const std::vector<TRowKey>& keys, int field, const TFieldValue& value);
    // Deletes the tags of `tagRows` (a row of each) with everything they
    // have and the attributes of `attributeRows` from the model, as the
    // single "&Delete" would; the rows are then to be rebuilt.
    // `confirm` is asked, with how many tags and attributes are to go, before
    // anything is deleted; false deletes nothing.
    TBulkResult DeleteRows(const std::vector<TRowKey>& tagRows,
                           const std::vector<TRowKey>& attributeRows,
                           const std::function<bool(int count)>& confirm);
    // Gives the entry `target` of the kind every attribute of `source` (an
    // entry of the same kind) that it does not have, with its type, its rules
    // and its compatibility code; the attributes it has stay as they are. The
    // rows are then to be rebuilt.
    TBulkResult CopyAttributes(TTagType kind, const std::string& source, const std::string& target);

    // The question "&Delete" asks for the current row, a tag row or not.
    std::string DeleteQuestion(bool tagRow) const;
    // Deletes the current row's tag with everything it has (the rows are then
    // to be rebuilt), or only the current row's attribute and its row.
    void DeleteTag();
    void DeleteAttributeRow();

private:
    void NewRecord(TRowSet& rows);
    void AfterInsert(TRowSet& rows);
    void BeforeEdit(TRowSet& rows);
    void BeforePost(TRowSet& rows);
    void AfterPost(TRowSet& rows);
    void AfterCancel(TRowSet& rows);
    void BeforeDelete(TRowSet& rows);
    void BeforeScroll(TRowSet& rows);

    bool IsEmptyExtraRow() const;
    bool NameTaken(TTagType kind, const std::string& tag, const std::string& attr) const;
    void ShowError(const std::string& text) const;
    void AppendEntryRow(TTagType kind, const std::string& name);
    void Tell(const TModelChange& change) const;
    // The model's part of deleting the row's attribute or style property.
    void DeleteEntryOfRow(int row);
    // A row as the lists of refusals name it.
    std::string RowName(int row) const;
    // The units a step over these rows names: an entry or style property
    // each, the whole kind where they are many.
    std::vector<TUndoUnit> UnitsOfRows(const std::vector<int>& rows) const;

    TRowSet& rows_;
    THTMLReference& ref_;
    IMessages& messages_;
    std::function<void()> cancelLater_;
};
