/*
 * Sorts the user-definable types into fixed groups of rows and carries out the edits made on a
 * row. Refresh fills rows_ from the types in the shared globals; a row holds a pointer to its type
 * plus copies of its texts, and a TTypeRowPlace addresses it in later calls. SetName and
 * SetDescription check the input, change the type inside an undo scope, mark the types modified
 * and then update the row. Delete leaves the rows as they are, so Refresh has to follow it.
 * QueryClose reads the modified mark and may go through Save.
 */
#include "shell/TypeGroups.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/StorableText.h"
#include "model/ReferenceModel.h"
#include "platform/Collation.h"
#include "platform/Messages.h"
#include "rows/UndoImage.h"
#include "shell/FileCommands.h"
#include "shell/Globals.h"
#include "shell/Windows.h"
#include "types/PropTypeSupport.h"
#include "types/TypeRedefine.h"

#include <algorithm>

namespace {

// The position in this table is the group number, which also indexes rows_ and
// Texts::TypesGroupCaptions, so reordering it means reordering the captions too. An entry left out
// would be a null pointer, which GroupClass would dereference.
const TTypeClass* const GroupClasses[TTypeGroups::Count] = {
    &TTextType::StaticClass(),     &TListType::StaticClass(),   &TNumericType::StaticClass(),
    &TURLType::StaticClass(),      &TObjectType::StaticClass(), &TObjectRefType::StaticClass(),
    &TFunctionType::StaticClass(), &TArrayType::StaticClass(),  &TUnionType::StaticClass(),
    &TCombinedType::StaticClass(), &TRecordType::StaticClass(), &TDateTimeType::StaticClass()};

// Compares with the ASCII ranges instead of asking the locale: a name starting with a digit, an
// underscore or an accented letter gives false.
bool BeginsWithLetter(const std::string& name) {
    if (name.empty())
        return false;
    const char c = name.front();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void ShowError(IMessages& messages, const std::string& text) {
    messages.Show(Texts::CaptionError, text, TMsgIcon::Error, TMsgButtons::OK);
}

// True means refused, the reverse of what the setters return; the message with the limit has then
// been shown already.
bool RefuseTooLong(IMessages& messages, const std::string& text) {
    if (StorableText::Fits(text))
        return false;
    ShowError(messages, Format(Texts::TextTooLong, {std::to_string(StorableText::MaxLength)}));
    return true;
}

}  // namespace

TTypeGroups::TTypeGroups(TTypesContext& context, IFileSystem& fileSystem)
    : context_(context), fileSystem_(fileSystem) {}

// There is no range check: `group` must lie in 0..Count-1, so the -1 that GroupOf can return must
// not be passed on.
const TTypeClass& TTypeGroups::GroupClass(int group) {
    return *GroupClasses[group];
}

const char* TTypeGroups::GroupCaption(int group) {
    return Texts::TypesGroupCaptions[group];
}

// Compares class objects by address, which relies on Class() and StaticClass() referring to the
// same object.
int TTypeGroups::GroupOf(const TType& t) {
    const TTypeClass& cls = t.Class();
    for (int g = 0; g < Count; ++g)
        if (GroupClasses[g] == &cls)
            return g;
    return -1;
}

void TTypeGroups::Refresh() {
    // Cleared before the null check below, so without a types collection the list is empty with a
    // count of 0 instead of keeping old rows.
    for (auto& rows : rows_)
        rows.clear();
    itemCount_ = 0;
    const TTypes* types = context_.Globals.HTMLTypes.get();
    if (types == nullptr)
        return;
    // Rows are bound to the types themselves rather than found again by
    // name: two types whose names differ only in case (a file may hold them)
    // are two rows, each for its own type.
    for (int i = 0; i < types->Count(); ++i) {
        TType* t = types->Items(i);
        if (!BeginsWithLetter(t->Name()))
            continue;
        // Counted before the group is known, so the count can exceed the rows: ten lettered types,
        // two of them in no group, give a count of 10 and 8 rows.
        ++itemCount_;
        const int group = GroupOf(*t);
        if (group >= 0)
            rows_[group].push_back({t, t->Name(), t->Description});
    }
    for (auto& rows : rows_)
        std::stable_sort(rows.begin(), rows.end(), [](const TTypeRow& a, const TTypeRow& b) {
            return Collation::CompareText(a.Name, b.Name) < 0;
        });
}

std::string TTypeGroups::StatusText() const {
    return Format(Texts::TypesItemCount, {std::to_string(itemCount_)});
}

// A linear scan, because a renamed row keeps its place until the next Refresh and the rows may
// then be out of name order.
std::optional<TTypeRowPlace> TTypeGroups::Find(std::string_view name) const {
    for (int g = 0; g < Count; ++g) {
        const auto& rows = rows_[g];
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (Collation::SameText(rows[r].Name, name))
                return TTypeRowPlace{g, static_cast<int>(r)};
    }
    return std::nullopt;
}

bool TTypeGroups::SetName(const TTypeRowPlace& place, const std::string& name) {
    // Row uses at(), so a default place (-1, -1) throws std::out_of_range before anything is
    // changed.
    TTypeRow& row = Row(place);
    TTypes& types = *context_.Globals.HTMLTypes;
    // A type without a name is never written to the types file: it would be
    // lost at the next save, with every attribute that uses it.
    if (name.empty()) {
        ShowError(context_.Messages, Format(Texts::EmptyTypeName, {row.Type->Name()}));
        return false;
    }
    if (RefuseTooLong(context_.Messages, name))
        return false;
    const TType* other = types.Find(name);
    // Finding the row's own type is no clash; this lets a rename change only the letter case.
    if (other != nullptr && other != row.Type) {
        ShowError(context_.Messages, Format(Texts::DuplicateTypeName, {name}));
        return false;
    }
    // Nor is one whose name begins at or below the blank (the hidden types'
    // mark): the attributes would keep the name and find no type next time.
    if (static_cast<unsigned char>(name.front()) <= ' ') {
        // The cast matters where char is signed: byte 0xC9 would be -55 and count as below the
        // blank, while as unsigned it is 201 and passes. The empty name was refused earlier, so
        // front() has a character to read.
        ShowError(context_.Messages, Format(Texts::BlankTypeName, {row.Type->Name()}));
        return false;
    }
    // An unchanged name adds no undo step and does not mark the types modified.
    if (row.Type->Name() != name) {
        TUndoScope step(context_.Steps,
                        Format(Texts::StepRename, {Texts::StepNounType, row.Type->Name()}),
                        {TUndoUnit::Types()});
        RenameType(types, context_.Globals.HTMLRef.get(), row.Type, name);
        types.Modified = true;
    }
    row.Name = name;
    return true;
}

bool TTypeGroups::SetDescription(const TTypeRowPlace& place, const std::string& description) {
    TTypeRow& row = Row(place);
    if (RefuseTooLong(context_.Messages, description))
        return false;
    // An empty description is accepted here; only a real change opens an undo step.
    if (row.Type->Description != description) {
        TUndoScope step(context_.Steps,
                        Format(Texts::StepDescribe, {Texts::StepNounType, row.Type->Name()}),
                        {TUndoUnit::Types()});
        row.Type->Description = description;
        context_.Globals.HTMLTypes->Modified = true;
    }
    row.Description = description;
    return true;
}

bool TTypeGroups::Delete(const TTypeRowPlace& place) {
    TTypeRow& row = Row(place);
    if (context_.Messages.Show(Texts::CaptionConfirm,
                               Format(Texts::DeleteTypeQuestion, {row.Type->Name()}),
                               TMsgIcon::Information, TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return false;
    TTypes& types = *context_.Globals.HTMLTypes;
    // Opened before the deletion because its label reads the type's name. After DeleteType,
    // row.Type must not be used again.
    TUndoScope step(context_.Steps,
                    Format(Texts::StepDelete, {Texts::StepNounType, row.Type->Name()}),
                    {TUndoUnit::Types()});
    DeleteType(types, row.Type);
    types.Modified = true;
    return true;
}

bool TTypeGroups::Save() {
    const bool saved =
        SaveTypesReference(context_.Globals, context_.Settings, context_.Messages, fileSystem_);
    // Steps may be null, in which case there is no undo history to tell.
    if (context_.Steps)
        context_.Steps->Saved();
    return saved;
}

bool TTypeGroups::QueryClose() {
    if (!context_.Globals.HTMLTypes->Modified)
        return true;
    switch (context_.Messages.Show(Texts::CaptionConfirm, Texts::TypesModifiedClose,
                                   TMsgIcon::Question, TMsgButtons::YesNoCancel)) {
    case TMsgAnswer::Yes:
        // A save that failed keeps the list open, so that nothing is lost
        // without the user deciding it.
        return Save();
    case TMsgAnswer::No:
        // The types keep their changes and their modified mark; the answer only lets the list
        // close.
        return true;
    default:
        return false;
    }
}
