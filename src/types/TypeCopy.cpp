/*
 * Copies, compares and restores the fields of value types through one shared walk. EachField pairs
 * the fields of two objects and hands each pair to a functor: TCompare gathers a verdict, TCopy
 * writes the second object's field into the first. CopyOfType creates an empty object of the same
 * class and then fills it with AssignTypeFields, so taking a copy and putting it back run the same
 * code. The name is not part of the walk; the public functions handle it themselves, because a
 * change of name has to go through the collection.
 */
#include "types/TypeCopy.h"

#include "types/PropTypeSupport.h"

#include <type_traits>

namespace {

// `a` as a T (const when `a` is), or null.
template <class T, class A> auto* As(A& a) {
    using TTarget = std::conditional_t<std::is_const_v<A>, const T, T>;
    // The cast also succeeds for a class derived from T, so one object can pass several of the
    // tests in EachField and hand over the fields of each class it inherits from.
    return dynamic_cast<TTarget*>(&a);
}

// Calls `f` with each field of `a` and the same field of `b` (the same
// class), class by class from the base down. One list of fields serves the
// copy and the comparison, so that neither can miss one the other has.
template <class A, class B, class F> void EachField(A& a, B& b, F& f) {
    // `a` is the side written to when `f` is a TCopy. The casts of `b` further down are used
    // without a null test, so both objects must be of the same class.
    f(a.Stored, b.Stored);
    f(a.Description, b.Description);
    f(a.HasEditor, b.HasEditor);
    if (auto* x = As<TTextType>(a)) {
        auto* y = As<TTextType>(b);
        f(x->Format, y->Format);
        f(x->MaxLength, y->MaxLength);
    }
    if (auto* x = As<TURLType>(a)) {
        auto* y = As<TURLType>(b);
        f(x->Filter, y->Filter);
        f(x->FilterIndex, y->FilterIndex);
        f(x->DefaultExtension, y->DefaultExtension);
        f(x->FilterPreset, y->FilterPreset);
    }
    if (auto* x = As<TListType>(a)) {
        auto* y = As<TListType>(b);
        f(x->Values, y->Values);
        f(x->SystemList, y->SystemList);
        f(x->ListOnly, y->ListOnly);
        f(x->Logical, y->Logical);
        f(x->ValueProvider, y->ValueProvider);
    }
    if (auto* x = As<TObjectRefType>(a)) {
        auto* y = As<TObjectRefType>(b);
        f(x->ListName, y->ListName);
        f(x->Prefix, y->Prefix);
        f(x->SelfReference, y->SelfReference);
    }
    if (auto* x = As<TNumericType>(a)) {
        auto* y = As<TNumericType>(b);
        f(x->Units, y->Units);
        f(x->MinValue, y->MinValue);
        f(x->MaxValue, y->MaxValue);
        f(x->IntegerOnly, y->IntegerOnly);
    }
    if (auto* x = As<TArrayType>(a)) {
        auto* y = As<TArrayType>(b);
        f(x->ElementType, y->ElementType);
        f(x->Separator, y->Separator);
        f(x->MinCount, y->MinCount);
        f(x->MaxCount, y->MaxCount);
        f(x->AllowDuplicates, y->AllowDuplicates);
        f(x->GroupSize, y->GroupSize);
    }
    if (auto* x = As<TFunctionType>(a)) {
        auto* y = As<TFunctionType>(b);
        f(x->FunctionName, y->FunctionName);
        f(x->Parameters, y->Parameters);
        f(x->FreeParameters, y->FreeParameters);
    }
    if (auto* x = As<TObjectType>(a)) {
        auto* y = As<TObjectType>(b);
        f(x->CheckState, y->CheckState);
        f(x->ListName, y->ListName);
    }
    if (auto* x = As<TUnionType>(a)) {
        auto* y = As<TUnionType>(b);
        f(x->Members, y->Members);
        f(x->DefaultType, y->DefaultType);
        f(x->ShowAsSubproperties, y->ShowAsSubproperties);
        f(x->Separator, y->Separator);
    }
    if (auto* x = As<TDateTimeType>(a)) {
        auto* y = As<TDateTimeType>(b);
        f(x->Format, y->Format);
        f(x->DateFormat, y->DateFormat);
        f(x->TimeFormat, y->TimeFormat);
    }
}

// Order counts: equal texts at different positions make the lists differ. Objects are compared as
// pointers, so two lists match only when they refer to the very same types.
bool SameList(const TStringList& a, const TStringList& b) {
    if (a.Count() != b.Count() || a.Sorted() != b.Sorted() || a.Duplicates != b.Duplicates)
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a.Strings(i) != b.Strings(i) || a.Objects(i) != b.Objects(i))
            return false;
    return true;
}

void CopyList(TStringList& to, const TStringList& from) {
    // Unsorted first, so that the texts keep the order they are in.
    to.SetSorted(false);
    to.Duplicates = from.Duplicates;
    to.Assign(from);
    // SameList compares the Sorted flag too, so a copy left unsorted would not count as equal to
    // its source.
    if (from.Sorted())
        to.SetSorted(true);
}

// Case sensitivity is a matter of the list's class, not of a flag, so it has to be read from the
// object's dynamic type.
bool CaseSensitive(const TStringList2& list) {
    return dynamic_cast<const TCaseSensitiveStringList*>(&list) != nullptr;
}

struct TCompare {
    // Once false it stays false: the && in each operator skips the remaining comparisons, though
    // the walk itself runs on to the end.
    bool same = true;
    template <class T> void operator()(const T& a, const T& b) { same = same && a == b; }
    void operator()(const TStringList& a, const TStringList& b) { same = same && SameList(a, b); }
    void operator()(const std::unique_ptr<TStringList2>& a,
                    const std::unique_ptr<TStringList2>& b) {
        // Two absent lists are equal, but an absent list and an empty one are not. The null test
        // on `a` is enough for both, as the line before has already matched them.
        same = same && (a == nullptr) == (b == nullptr) &&
               (!a || (CaseSensitive(*a) == CaseSensitive(*b) && SameList(*a, *b)));
    }
    // A supplier is set by the program, never by an edit: only whether there is one.
    void operator()(const TValueProvider& a, const TValueProvider& b) {
        same = same && static_cast<bool>(a) == static_cast<bool>(b);
    }
};

struct TCopy {
    template <class T> void operator()(T& to, const T& from) { to = from; }
    void operator()(TStringList& to, const TStringList& from) { CopyList(to, from); }
    void operator()(std::unique_ptr<TStringList2>& to, const std::unique_ptr<TStringList2>& from) {
        if (!from) {
            to.reset();
            return;
        }
        // An existing list object is kept when its case rule fits. Otherwise it is replaced and
        // freed, so a pointer to the old list must not be held across this call.
        if (!to || CaseSensitive(*to) != CaseSensitive(*from))
            to = CaseSensitive(*from) ? std::make_unique<TCaseSensitiveStringList>()
                                      : std::make_unique<TStringList2>();
        CopyList(*to, *from);
    }
};

}  // namespace

std::unique_ptr<TType> CopyOfType(const TType& t) {
    std::unique_ptr<TType> copy = t.Class().Create(t.Owner());
    AssignTypeFields(*copy, t);
    return copy;
}

bool SameTypeFields(const TType& a, const TType& b) {
    // Comparing the class objects by address comes first because EachField relies on equal
    // classes. The names are compared exactly, so a change of case alone counts as a difference.
    if (&a.Class() != &b.Class() || a.Name() != b.Name())
        return false;
    TCompare compare;
    EachField(a, b, compare);
    return compare.same;
}

void AssignTypeFields(TType& to, const TType& from) {
    if (to.Name() != from.Name())
        to.Owner().Rename(&to, from.Name());
    TCopy copy;
    EachField(to, from, copy);
}
