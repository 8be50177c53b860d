#include "rows/ReferenceEdits.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/StorableText.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "rows/AttributePane.h"
#include "rows/OperandPane.h"
#include "rows/ReferenceRows.h"
#include "rows/RowSet.h"
#include "types/PropTypeSupport.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

// A row of the "Properties" group stands for a style property.
bool IsStyleRow(int kind, std::string_view tag) {
    return kind == ttCSS && !StartsWith(tag, "@");
}

// The type the model gives the entry of a row's name.
TType* EntryType(const THTMLReference& ref, bool style, const std::string& tag,
                 const std::string& attr, TTagType kind) {
    return style ? ref.GetPathType({}, "!" + attr, ttCSS) : ref.GetPathType(tag, attr, kind);
}

std::string CompatKey(bool style, const std::string& tag, const std::string& attr) {
    return style ? ".!" + attr : tag + "." + attr;
}

// The type of entries whose type and compatibility are not for the user to set.
constexpr std::string_view NoType = "N/A";

// A step over more entries of one kind than this names the whole kind: the
// images of the units are found name by name, which would cost more than the
// kind itself.
constexpr std::size_t WholeKindFrom = 64;

}  // namespace

bool TReferenceEdits::CellLocked(const TRowSet& rows, int row, int field) {
    if (field != fldTYPE && field != fldCOMPAT)
        return false;
    if (rows.Value(row, fldTYPE).Text() == NoType)
        return true;
    const TFieldValue& compat = rows.Value(row, fldCOMPAT);
    return field == fldCOMPAT && !compat.IsNull() && compat.AsInteger() == -1;
}

bool TReferenceEdits::TagDeletable(std::string_view tag) {
    // Loading puts "!DOCTYPE" and "?xml" back into every tag kind: deleted,
    // they would come back at the next start.
    return tag.find("@ASP") == std::string_view::npos && !StartsWith(tag, Texts::PropertiesTag) &&
           !Collation::SameText(tag, "!DOCTYPE") && !Collation::SameText(tag, "?XML");
}

std::string TReferenceEdits::RowName(int row) const {
    const std::string section = rows_.Value(row, fldSECTION).AsString();
    const std::string tag = rows_.Value(row, fldTAG).AsString();
    const std::string attr = rows_.Value(row, fldATTR).AsString();
    return IsBlank(attr) ? Format(Texts::BulkEntryName, {section, tag})
                         : Format(Texts::BulkRowName, {section, tag, attr});
}

std::vector<TUndoUnit> TReferenceEdits::UnitsOfRows(const std::vector<int>& rows) const {
    // By kind: whether a style property, and its name or that of the entry.
    std::array<std::set<std::pair<bool, std::string>>, TagTypeCount> names;
    for (int row : rows) {
        const auto kind = static_cast<TTagType>(rows_.Value(row, fldTAGTYPE).AsInteger());
        const std::string tag = rows_.Value(row, fldTAG).AsString();
        const bool style = IsStyleRow(kind, tag);
        names[DataKind(kind)].emplace(style, style ? rows_.Value(row, fldATTR).AsString() : tag);
    }
    std::vector<TUndoUnit> units;
    for (std::size_t k = 0; k < TagTypeCount; ++k) {
        const auto kind = static_cast<TTagType>(k);
        if (names[k].size() > WholeKindFrom) {
            units.push_back(TUndoUnit::WholeKind(kind));
            continue;
        }
        for (const auto& [style, name] : names[k])
            units.push_back(style ? TUndoUnit::Style(name) : TUndoUnit::Entry(kind, name));
    }
    return units;
}

TBulkResult TReferenceEdits::SetRowsField(const std::vector<TRowKey>& keys, int field,
                                          const TFieldValue& value) {
    TBulkResult result;
    std::vector<int> rows;
    for (TRowKey key : keys) {
        const int row = rows_.IndexOfKey(key);
        if (row < 0)
            continue;
        if (IsBlank(rows_.Value(row, fldATTR).Text()))
            result.Refused.push_back(Format(Texts::BulkNoAttribute, {RowName(row)}));
        else if (rows_.Value(row, fldTYPE).Text() == NoType)
            result.Refused.push_back(Format(Texts::BulkFixedType, {RowName(row)}));
        else if (CellLocked(rows_, row, field))
            result.Refused.push_back(Format(Texts::BulkNoCompat, {RowName(row)}));
        else if (!(rows_.Value(row, field) == value))
            rows.push_back(row);
    }
    if (rows.empty())
        return result;
    const TUndoScope step(
        Steps,
        Format(field == fldTYPE ? Texts::StepSetRowsType : Texts::StepSetRowsCompat,
               {std::to_string(rows.size())}),
        UnitsOfRows(rows));
    // By key: a store may move the rows of its tag, never the rows' keys.
    std::vector<TRowKey> stored;
    for (int row : rows)
        stored.push_back(rows_.KeyAt(row));
    for (TRowKey key : stored) {
        if (!rows_.LocateKey(key))
            continue;
        const int row = rows_.CurrentIndex();
        rows_.Edit();
        rows_.SetValue(field, value);
        try {
            rows_.Post();
        } catch (const EAbort&) {
            // Told already where it was refused; the row keeps what it had.
            rows_.Cancel();
            result.Refused.push_back(Format(Texts::BulkNotStored, {RowName(row)}));
            continue;
        }
        ++result.Changed;
    }
    return result;
}

TBulkResult TReferenceEdits::DeleteRows(const std::vector<TRowKey>& tagRows,
                                        const std::vector<TRowKey>& attributeRows,
                                        const std::function<bool(int count)>& confirm) {
    TBulkResult result;
    std::vector<int> tags, attributes, all;
    std::set<std::pair<int, std::string>> deleted;  // the kinds and names of the tags
    auto entry = [&](int row) {
        return std::pair(rows_.Value(row, fldTAGTYPE).AsInteger(),
                         rows_.Value(row, fldTAG).AsString());
    };
    for (TRowKey key : tagRows) {
        const int row = rows_.IndexOfKey(key);
        if (row < 0)
            continue;
        if (!TagDeletable(rows_.Value(row, fldTAG).Text()))
            result.Refused.push_back(
                Format(Texts::BulkTagKept,
                       {Format(Texts::BulkEntryName, {rows_.Value(row, fldSECTION).AsString(),
                                                      rows_.Value(row, fldTAG).AsString()})}));
        else if (deleted.insert(entry(row)).second)
            tags.push_back(row);
    }
    for (TRowKey key : attributeRows) {
        const int row = rows_.IndexOfKey(key);
        // The row of an entry without attributes holds nothing to delete,
        // and the attributes of a tag deleted go with it.
        if (row < 0 || rows_.Value(row, fldATTR).Text().empty() ||
            rows_.Value(row, fldTYPE).Text().empty() || deleted.contains(entry(row)))
            continue;
        attributes.push_back(row);
    }
    all = tags;
    all.insert(all.end(), attributes.begin(), attributes.end());
    if (all.empty() || (confirm && !confirm(static_cast<int>(all.size()))))
        return result;
    const TUndoScope step(Steps, Format(Texts::StepDeleteRows, {std::to_string(all.size())}),
                          UnitsOfRows(all));
    for (int row : attributes) {
        DeleteEntryOfRow(row);
        ++result.Changed;
    }
    for (int row : tags) {
        const std::string tag = rows_.Value(row, fldTAG).AsString();
        const auto kind = static_cast<TTagType>(rows_.Value(row, fldTAGTYPE).AsInteger());
        ref_.DeleteTag(tag, kind);
        Tell(TModelChange::Entry(kind, tag, tag));
        ++result.Changed;
    }
    return result;
}

TBulkResult TReferenceEdits::CopyAttributes(TTagType kind, const std::string& source,
                                            const std::string& target) {
    TBulkResult result;
    const TAttrList* from = ref_.Tags(kind).FindObject(source);
    if (from == nullptr || !ref_.Tags(kind).Contains(target))
        return result;
    const bool compatKinds = DataKind(kind) == ttHTML || kind == ttCSS;
    const bool script = kind == ttJS || kind == ttASPLang || kind == ttPHP;
    const TUndoScope step(Steps, Format(Texts::StepCopyAttributes, {source, target}),
                          {TUndoUnit::Entry(kind, target)});
    // A copy of the names first: the source is another entry, yet its list
    // is not to be walked while the model changes.
    std::vector<TAttr> attrs(from->begin(), from->end());
    for (const TAttr& a : attrs) {
        if (ref_.HasAttribute(target, a.Name, kind))
            continue;
        // With a leading "!" the model would write it as a style property.
        if (!a.Name.empty() && a.Name[0] == '!') {
            result.Refused.push_back(Format(Texts::NameBeginsWithStyleMark, {a.Name}));
            continue;
        }
        if (a.Type == nullptr) {
            result.Refused.push_back(Format(Texts::BulkAttributeUntyped, {a.Name}));
            continue;
        }
        ref_.AssignAttributeType(target, a.Name, kind, a.Type);
        if (compatKinds) {
            const std::uint8_t code = ref_.GetCompatibility(source + "." + a.Name);
            if (code != CompatCode::None)
                ref_.SetCompatibility(target + "." + a.Name, code);
        }
        if (script) {
            const TOperandPane operand = LoadOperandPane(ref_, source, a.Name, kind);
            if (operand.Optional || !operand.Description.empty())
                ApplyOperandPane(ref_, target, a.Name, kind, operand, messages_);
        } else {
            const TAttributePaneData rules = LoadAttributePane(ref_, source, a.Name, kind);
            if (rules.HasRules)
                ApplyAttributeRules(ref_, target, a.Name, kind, rules);
        }
        ++result.Changed;
    }
    if (result.Changed > 0) {
        ref_.SetModified(kind, true);
        Tell(TModelChange::Entry(kind, target, target));
    }
    return result;
}

TReferenceEdits::TReferenceEdits(TRowSet& rows, THTMLReference& ref, IMessages& messages,
                                 std::function<void()> cancelLater)
    : rows_(rows), ref_(ref), messages_(messages), cancelLater_(std::move(cancelLater)) {
    rows_.OnNewRecord = [this](TRowSet& r) { NewRecord(r); };
    rows_.AfterInsert = [this](TRowSet& r) { AfterInsert(r); };
    rows_.BeforeEdit = [this](TRowSet& r) { BeforeEdit(r); };
    rows_.BeforePost = [this](TRowSet& r) { BeforePost(r); };
    rows_.AfterPost = [this](TRowSet& r) { AfterPost(r); };
    rows_.AfterCancel = [this](TRowSet& r) { AfterCancel(r); };
    rows_.BeforeDelete = [this](TRowSet& r) { BeforeDelete(r); };
    rows_.BeforeScroll = [this](TRowSet& r) { BeforeScroll(r); };
}

TReferenceEdits::~TReferenceEdits() {
    for (TRowEvent TRowSet::*event :
         {&TRowSet::OnNewRecord, &TRowSet::AfterInsert, &TRowSet::BeforeEdit, &TRowSet::BeforePost,
          &TRowSet::AfterPost, &TRowSet::AfterCancel, &TRowSet::BeforeDelete,
          &TRowSet::BeforeScroll})
        rows_.*event = nullptr;
}

// The rows of one tag stand together in the row set: the fill appends them
// together, an attribute's row is inserted before a row of its own tag, and a
// new entry's row is appended at the end. So the tag has other rows exactly
// when a neighbour belongs to it, and no look at the other rows is needed.
bool TReferenceEdits::TagHasOtherRows(int row) const {
    const TFieldValue& tag = rows_.Value(row, fldTAG);
    const TFieldValue& section = rows_.Value(row, fldSECTION);
    auto sameTag = [&](int other) {
        return other >= 0 && other < rows_.RowCount() && rows_.Value(other, fldTAG) == tag &&
               rows_.Value(other, fldSECTION) == section;
    };
    return sameTag(row - 1) || sameTag(row + 1);
}

TType* TReferenceEdits::RowType(int row) const {
    const std::string name(rows_.Value(row, fldTYPE).Text());
    if (name.empty())
        return nullptr;
    const auto kind = static_cast<TTagType>(rows_.Value(row, fldTAGTYPE).AsInteger());
    const std::string tag(rows_.Value(row, fldTAG).Text());
    TType* own = EntryType(ref_, IsStyleRow(kind, tag), tag,
                           std::string(rows_.Value(row, fldATTR).Text()), kind);
    if (own != nullptr && own->Name() == name)
        return own;
    return ref_.Types != nullptr ? FindType(*ref_.Types, name) : nullptr;
}

bool TReferenceEdits::IsEmptyExtraRow() const {
    const int row = rows_.CurrentIndex();
    return row >= 0 && rows_.Value(row, fldATTR).AsString().empty() && TagHasOtherRows(row);
}

void TReferenceEdits::NewRecord(TRowSet& rows) {
    rows.SetValue(fldTAG, CurrentTag);
    rows.SetValue(fldTAGTYPE, NewRecordKind);
}

void TReferenceEdits::AfterInsert(TRowSet&) {
    CurrentAttr.clear();
    CurrentTag.clear();
}

void TReferenceEdits::BeforeEdit(TRowSet& rows) {
    CurrentTag = rows.AsString("TAG");
    CurrentAttr = rows.AsString("ATTR");
}

void TReferenceEdits::BeforePost(TRowSet& rows) {
    const std::string attr = rows.AsString("ATTR");
    const std::string type = rows.AsString("TYPE");
    // The blank type of a new entry's row names no type either.
    if ((!attr.empty() && type.empty()) || (!IsBlank(attr) && IsBlank(type))) {
        messages_.Show(Texts::CaptionError, Texts::EnterTypeBefore, TMsgIcon::Error,
                       TMsgButtons::OK);
        throw EAbort();
    }
    // An attribute row left without a name goes; the single row of a tag
    // without attributes stays.
    if (attr.empty() && TagHasOtherRows(rows.CurrentIndex())) {
        cancelLater_();
        throw EAbort();
    }
    // The model keeps style properties and their paths under a leading "!":
    // an attribute of that name would be written as a style property, and
    // its own row would show an entry that is not there.
    if (!attr.empty() && attr[0] == '!') {
        ShowError(Format(Texts::NameBeginsWithStyleMark, {attr}));
        throw EAbort();
    }
    // SetAttributeType would retype the attribute of that name, and a rename
    // to it is refused by the model: either way the row would show an entry
    // that is not there. The row waits for another name instead. A change of
    // case alone is the row's own name.
    if (!IsBlank(attr) && (IsBlank(CurrentAttr) || !Collation::SameText(attr, CurrentAttr)) &&
        NameTaken(static_cast<TTagType>(rows.AsInteger("TAGTYPE")), rows.AsString("TAG"), attr)) {
        ShowError(Format(Texts::DuplicateName, {attr}));
        throw EAbort();
    }
    // A typed text that names no type would drop the attribute from the model
    // while its row stays; the row waits for a type that exists instead.
    if (!IsBlank(attr) && (ref_.Types == nullptr || FindType(*ref_.Types, type) == nullptr)) {
        ShowError(Format(Texts::TypeDoesNotExist, {type}));
        throw EAbort();
    }
}

bool TReferenceEdits::NameTaken(TTagType kind, const std::string& tag,
                                const std::string& attr) const {
    if (IsStyleRow(kind, tag))
        return ref_.Styles.Contains(attr);
    return ref_.HasAttribute(tag, attr, kind);
}

void TReferenceEdits::ShowError(const std::string& text) const {
    messages_.Show(Texts::CaptionError, text, TMsgIcon::Error, TMsgButtons::OK);
}

void TReferenceEdits::AfterPost(TRowSet& rows) {
    std::string attr = rows.AsString("ATTR");
    // A name is not deleted by clearing it.
    if (attr.empty() && !CurrentAttr.empty()) {
        attr = CurrentAttr;
        rows.SetStoredValue(fldATTR, attr);
    }
    const std::string type = rows.AsString("TYPE");
    // A row without both is no entry of the model (the single row of a tag
    // without attributes); it stays as it is.
    if (attr.empty() || type.empty())
        return;
    if (rows.IsNull("COMPAT"))
        rows.SetStoredValue(fldCOMPAT, 0);
    const auto kind = static_cast<TTagType>(rows.AsInteger("TAGTYPE"));
    const std::string tag = rows.AsString("TAG");
    const bool style = IsStyleRow(kind, tag);

    // A new entry's row is stored with a blank name, which a cancelled edit
    // brings back: the name typed there is the entry's first attribute.
    const bool added = IsBlank(CurrentAttr);
    std::vector<TUndoUnit> units;
    if (style) {
        units.push_back(TUndoUnit::Style(attr));
        if (!added && CurrentAttr != attr)
            units.push_back(TUndoUnit::Style(CurrentAttr));
    } else {
        units.push_back(TUndoUnit::Entry(kind, tag));
        if (!CurrentTag.empty() && CurrentTag != tag)
            units.push_back(TUndoUnit::Entry(kind, CurrentTag));
    }
    const char* noun = style ? Texts::StepNounStyle : StepAttributeNoun(kind);
    const TUndoScope step(Steps,
                          Format(added                 ? Texts::StepAdd
                                 : attr != CurrentAttr ? Texts::StepRename
                                                       : Texts::StepChange,
                                 {noun, added ? attr : CurrentAttr}),
                          units);
    if (attr != CurrentAttr) {
        if (!added) {
            const bool renamed = style ? ref_.RenameStyle(CurrentAttr, attr)
                                       : ref_.RenameAttribute(tag, kind, CurrentAttr, attr);
            // The name is taken: the row shows the entry it still stands for,
            // so that the steps below do not change the other entry.
            if (!renamed) {
                attr = CurrentAttr;
                rows.SetStoredValue(fldATTR, attr);
            }
        } else if (style) {
            SetStyleType(ref_, attr, type);
        } else {
            SetAttributeType(ref_, tag, attr, kind, type);
        }
    }

    if (!IsBlank(attr)) {
        const TType* current = EntryType(ref_, style, tag, attr, kind);
        if (current == nullptr || current->Name() != type) {
            TType* wanted = ref_.Types != nullptr ? FindType(*ref_.Types, type) : nullptr;
            if (style)
                ref_.AssignAttributeType({}, "!" + attr, ttCSS, wanted);
            else
                ref_.AssignAttributeType(tag, attr, kind, wanted);
        }
    }

    // The keys name HTML and CSS entries: a row of another kind has none, and
    // a key of its name is that of the HTML entry of the same name.
    if (kind == ttHTML || kind == ttCSS) {
        int compat = rows.AsInteger("COMPAT");
        if (compat == -1) {
            compat = 0;
            rows.SetStoredValue(fldCOMPAT, 0);
        }
        const std::string key = CompatKey(style, tag, attr);
        if (compat + 1 != ref_.GetCompatibility(key))
            ref_.SetCompatibility(key, static_cast<std::uint8_t>(compat + 1));
    }

    // The pages applied with the row belong to the same change; it is told
    // even when applying them ended the post, for the model has changed.
    const bool applied = !ApplyPages || ApplyPages();
    if (style)
        Tell(TModelChange::Style(added ? attr : CurrentAttr, attr));
    else
        Tell(TModelChange::Entry(kind, CurrentTag.empty() ? tag : CurrentTag, tag));
    if (!applied)
        throw EAbort();
    ref_.SetModified(kind, true);
}

void TReferenceEdits::Tell(const TModelChange& change) const {
    if (Changed)
        Changed(change);
}

void TReferenceEdits::AfterCancel(TRowSet& rows) {
    if (Cancelled)
        Cancelled();
    if (IsEmptyExtraRow())
        rows.Delete();
}

void TReferenceEdits::BeforeDelete(TRowSet& rows) {
    const std::string attr = rows.AsString("ATTR");
    if (attr.empty() || rows.AsString("TYPE").empty())
        return;
    DeleteEntryOfRow(rows.CurrentIndex());
}

void TReferenceEdits::DeleteEntryOfRow(int row) {
    const std::string attr = rows_.Value(row, fldATTR).AsString();
    const auto kind = static_cast<TTagType>(rows_.Value(row, fldTAGTYPE).AsInteger());
    const std::string tag = rows_.Value(row, fldTAG).AsString();
    const bool style =
        rows_.Value(row, fldSECTION).AsString() == KindNames(ttCSS) && !StartsWith(tag, "@");
    const TUndoScope step(
        Steps,
        Format(Texts::StepDelete, {style ? Texts::StepNounStyle : StepAttributeNoun(kind), attr}),
        {style ? TUndoUnit::Style(attr) : TUndoUnit::Entry(kind, tag)});
    if (style) {
        ref_.DeleteStyle(attr);
        Tell(TModelChange::Style(attr, attr));
    } else {
        ref_.DeleteAttribute(tag, kind, attr);
        Tell(TModelChange::Entry(kind, tag, tag));
    }
    ref_.SetModified(kind, true);
}

void TReferenceEdits::BeforeScroll(TRowSet& rows) {
    if (!IsEmptyExtraRow())
        return;
    TDetachedEvents quiet(rows, {&TRowSet::BeforeScroll});
    rows.Delete();
}

const char* TReferenceEdits::StepNoun(TTagType kind) {
    switch (DataKind(kind)) {
    case ttCSS:
        return Texts::StepNounRule;
    case ttSSI:
        return Texts::StepNounCommand;
    case ttXML:
        return Texts::StepNounElement;
    case ttJS:
    case ttASPLang:
    case ttPHP:
        return Texts::StepNounOperator;
    default:
        return Texts::StepNounTag;
    }
}

const char* TReferenceEdits::StepAttributeNoun(TTagType kind) {
    return kind == ttJS || kind == ttASPLang || kind == ttPHP ? Texts::StepNounOperand
                                                              : Texts::StepNounAttribute;
}

std::string TReferenceEdits::EntryName(const TNewEntry& entry) {
    auto prefixed = [&](const char* prefix) {
        return StartsWith(entry.Name, prefix) ? entry.Name : prefix + entry.Name;
    };
    switch (entry.Kind) {
    case ttCSS:
        return prefixed("@");
    case ttSSI:
        return prefixed("#");
    case ttJS:
    case ttASPLang:
    case ttPHP:
        // Without a folder the name still begins with the separator.
        if (entry.Folder.empty() || entry.Folder.back() != '\\')
            return entry.Folder + "\\" + entry.Name;
        return entry.Folder + entry.Name;
    default:
        return entry.Name;
    }
}

bool TReferenceEdits::CanAdd(const TNewEntry& entry) const {
    const std::string name = EntryName(entry);
    // Refused here rather than by every later save of the kind.
    for (const std::string* text : {&name, &entry.Description, &entry.Template})
        if (!StorableText::Fits(*text)) {
            ShowError(Format(Texts::TextTooLong, {std::to_string(StorableText::MaxLength)}));
            return false;
        }
    for (const auto& existing : ref_.Tags(entry.Kind))
        if (Collation::SameText(existing.Name(), name)) {
            ShowError(Format(Texts::DuplicateName, {name}));
            return false;
        }
    return true;
}

bool TReferenceEdits::AddEntry(const TNewEntry& entry) {
    if (!CanAdd(entry))
        return false;
    const std::string name = EntryName(entry);
    const bool script = entry.Kind == ttJS || entry.Kind == ttASPLang || entry.Kind == ttPHP;
    {
        const TUndoScope step(Steps, Format(Texts::StepAdd, {StepNoun(entry.Kind), name}),
                              {TUndoUnit::Entry(entry.Kind, name)});
        if (script)
            AddOperator(ref_, name, entry.Description, entry.Template, entry.Kind);
        else
            AddTag(ref_, name, entry.Kind, entry.EndTagCode);
        ref_.SetModified(entry.Kind, true);
        Tell(TModelChange::Entry(entry.Kind, name, name));
        AppendEntryRow(entry.Kind, name);
    }
    // The entry's first attribute belongs to its step.
    if (Steps)
        Steps->JoinNext(entry.Kind, name);
    return true;
}

void TReferenceEdits::AppendEntryRow(TTagType kind, const std::string& name) {
    // Appended rather than inserted at the current row, so that the rows of
    // each tag keep standing together (TagHasOtherRows).
    rows_.Append();
    rows_.SetValue(fldTAGTYPE, static_cast<int>(kind));
    rows_.SetValue(fldTAG, name);
    rows_.SetValue(fldATTR, " ");
    rows_.SetValue(fldTYPE, " ");
    rows_.SetValue(fldCOMPAT, kind == ttHTML ? 0 : -1);
    // Stored with a blank for its attribute and its type, which name nothing:
    // the kind is marked modified and the model gets no attribute.
    rows_.Post();
    rows_.Edit();
    rows_.SetValue(fldATTR, TFieldValue());
    rows_.SetValue(fldTYPE, TFieldValue());
    if (kind == ttHTML)
        rows_.SetValue(fldCOMPAT, TFieldValue());
    CurrentAttr.clear();
    CurrentTag = name;
}

bool TReferenceEdits::InsertAttributeRow() {
    if (rows_.CurrentIndex() < 0)
        return false;
    const int kind = rows_.AsInteger("TAGTYPE");
    const std::string tag = rows_.AsString("TAG");
    NewRecordKind = kind;
    CurrentTag = tag;
    rows_.Insert();
    rows_.SetValue(fldTAGTYPE, kind);
    rows_.SetValue(fldTAG, tag);
    rows_.SetValue(fldCOMPAT, kind == ttHTML || kind == ttCSS ? 0 : -1);
    return true;
}

std::string TReferenceEdits::DeleteQuestion(bool tagRow) const {
    struct TNouns {
        const char* section;
        const char* tag;
        const char* attribute;
    };
    static constexpr TNouns Nouns[] = {
        {"HTML", Texts::NounHTMLTag, Texts::NounHTMLAttribute},
        {"CSS", Texts::NounCSSRule, Texts::NounCSSDescriptor},
        {"XML", Texts::NounXMLElement, Texts::NounXMLAttribute},
        {"WML", Texts::NounWMLTag, Texts::NounWMLAttribute},
        {"SSI", Texts::NounSSICommand, Texts::NounSSITag},
        {"ASP", "", Texts::NounASPDirective},
    };
    const std::string section = rows_.AsString("SECTION");
    std::string_view noun;
    for (const TNouns& n : Nouns)
        if (section == n.section)
            noun = tagRow ? n.tag : n.attribute;
    return Format(Texts::DeleteQuestion,
                  {noun, tagRow ? rows_.AsString("TAG") : rows_.AsString("ATTR")});
}

void TReferenceEdits::DeleteTag() {
    const std::string tag = rows_.AsString("TAG");
    const auto kind = static_cast<TTagType>(rows_.AsInteger("TAGTYPE"));
    const TUndoScope step(Steps, Format(Texts::StepDelete, {StepNoun(kind), tag}),
                          {TUndoUnit::Entry(kind, tag)});
    ref_.DeleteTag(tag, kind);
    Tell(TModelChange::Entry(kind, tag, tag));
}

void TReferenceEdits::DeleteAttributeRow() {
    rows_.Delete();
}
