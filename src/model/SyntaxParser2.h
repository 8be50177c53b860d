#pragma once
// The rules of tags and operators, kept beside the reference model and keyed
// by the same names: one collection of rules sets per reference kind.
#include "base/Kinds.h"
#include "model/IndexedList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TRefRules;
class TRulesSet;
class TTagRulesSet;
class TOperatorRulesSet;

// What a tag rule says about the name it carries.
enum TRuleKind : std::uint8_t {
    rkEmbracing = 0,   // a tag that embraces this tag
    rkEquivalent = 1,  // an equivalent tag
    rkURLBase = 2,     // the attribute is the URL base
    rkURL = 3,         // the attribute is a URL
    rkURLLoaded = 4,   // the attribute is a URL loaded with the document
    rkMandatory = 5,   // the attribute is mandatory
    rkAnchor = 6,      // the attribute is an anchor
};
// Kinds 0 and 1 name tags; the others name attributes of the set's own tag.
inline bool IsTagRuleKind(std::uint8_t kind) {
    return kind <= rkEquivalent;
}

class TRefRule {
public:
    explicit TRefRule(TRulesSet* owner) : owner_(owner) {}
    TRefRule(const TRefRule&) = delete;
    TRefRule& operator=(const TRefRule&) = delete;
    virtual ~TRefRule() = default;

    TRulesSet* Owner() const { return owner_; }
    // Called before the rule takes a new name.
    virtual void BeforeRename(const std::string& newName) { (void)newName; }

protected:
    TRulesSet* owner_;
};

// One rule of a tag. Name and kind change through the setters, so that the
// collection's index of tag rules follows.
class TTagRule : public TRefRule {
public:
    TTagRule(TTagRulesSet* owner, std::string name, std::uint8_t kind);
    ~TTagRule() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    std::uint8_t RuleKind() const { return kind_; }
    void SetRuleKind(std::uint8_t kind);
    bool IsTagRule() const { return IsTagRuleKind(kind_); }

private:
    friend class TRefRules;
    static constexpr std::size_t NotIndexed = static_cast<std::size_t>(-1);
    TRefRules& Rules() const;

    std::string name_;
    std::uint8_t kind_ = rkEmbracing;
    std::size_t indexPos_ = NotIndexed;  // place in the collection's bucket of tag rules
};

// The settings of one operand of an operator.
class TOperandProp : public TRefRule {
public:
    TOperandProp(TOperatorRulesSet* owner, std::string name);
    // Takes the operand's placeholders out of the operator's template.
    ~TOperandProp() override;

    std::string Name;
    std::string Prefix;
    std::string Suffix;
    std::string Description;
    bool Optional = false;

    // Makes the operator's template follow the new name.
    void BeforeRename(const std::string& newName) override;

private:
    friend class TOperatorRulesSet;
    TOperatorRulesSet* Operator() const;
};

// The rules of one tag or operator. A set lives in exactly one collection,
// which creates it, names it and frees it.
class TRulesSet : public TIndexedItem {
public:
    explicit TRulesSet(TRefRules& collection) : collection_(&collection) {}

    TRefRules& Collection() const { return *collection_; }
    // Gives the set a new name through its collection, so that lookups follow.
    void SetName(std::string name);

    virtual TRefRule* GetRule(int index) const = 0;
    virtual int RuleCount() const = 0;
    virtual void Rename(const std::string& newName) { (void)newName; }
    virtual TRefRule* AddRule(const std::string& name) = 0;
    virtual void DeleteProp(std::string_view name) = 0;
    virtual void RenameProp(std::string_view oldName, const std::string& newName) = 0;

private:
    TRefRules* collection_;
};

class TTagRulesSet : public TRulesSet {
public:
    explicit TTagRulesSet(TRefRules& collection) : TRulesSet(collection) {}
    // Takes every embracing or equivalent rule that names this tag out of the
    // whole collection, then frees the set's own rules.
    ~TTagRulesSet() override;

    // 0 end tag required; 1 optional; 2 forbidden; 3 start and end tag optional; 4 empty tag.
    std::uint8_t EndTag = 0;
    std::uint8_t Structural = 0;
    std::uint8_t DontInterpret = 0;

    TTagRule* GetRule(int index) const override;
    int RuleCount() const override { return static_cast<int>(rules_.size()); }
    // Every embracing or equivalent rule in the collection that names this tag gets the new name.
    void Rename(const std::string& newName) override;
    // A new rule of kind 0, appended (no duplicate check).
    TTagRule* AddRule(const std::string& name) override;
    // A new rule of that kind, appended: a rule read with its kind is
    // indexed as what it is, not as a tag rule first.
    TTagRule* AddRule(std::string name, std::uint8_t kind);
    void ReserveRules(std::size_t count) { rules_.reserve(count); }
    // Removes every attribute rule of that name.
    void DeleteProp(std::string_view name) override;
    // Every attribute rule of the old name gets the new one.
    void RenameProp(std::string_view oldName, const std::string& newName) override;
    void DeleteRule(int index);
    // A new rule of that kind at a place in the list (the end when past it).
    TTagRule* InsertRule(int index, std::string name, std::uint8_t kind);
    void ClearRules();

    // The end-tag code as the files store it.
    std::uint8_t GetEndTag() const;
    std::uint8_t GetStructural() const { return Structural; }

private:
    friend class TRefRules;
    void RemoveRule(const TTagRule* rule);
    std::vector<std::unique_ptr<TTagRule>> rules_;
};

class TOperatorRulesSet : public TRulesSet {
public:
    explicit TOperatorRulesSet(TRefRules& collection) : TRulesSet(collection) {}
    ~TOperatorRulesSet() override;

    std::string Description;
    // Each operand stands in it as "{%" + operand name + "}".
    std::string Template;

    TOperandProp* GetRule(int index) const override;
    int RuleCount() const override { return static_cast<int>(operands_.size()); }
    // The operand of that name, or a new one appended.
    TOperandProp* AddRule(const std::string& name) override;
    TOperandProp* AddOperand(std::string name);
    void DeleteProp(std::string_view name) override;
    void RenameProp(std::string_view oldName, const std::string& newName) override;
    TOperandProp* FindOperand(std::string_view name) const;
    void DeleteOperand(int index);
    // A new operand at a place in the list (the end when past it), even when
    // another has its name: a file may hold both.
    TOperandProp* InsertOperand(int index, std::string name);
    void ReserveRules(std::size_t count) { operands_.reserve(count); }

private:
    void RemoveOperand(const TOperandProp* op);
    std::vector<std::unique_ptr<TOperandProp>> operands_;
};

// The rules sets of one reference kind, in order, found by the kind's own
// comparison of names.
class TRefRules {
public:
    explicit TRefRules(TTagType kind);
    ~TRefRules();
    TRefRules(const TRefRules&) = delete;
    TRefRules& operator=(const TRefRules&) = delete;

    TTagType Kind() const { return kind_; }
    bool HoldsTagRules() const { return tagSets_; }
    bool NameMatches(std::string_view a, std::string_view b) const {
        return sets_.NameMatches(a, b);
    }

    int Count() const { return static_cast<int>(sets_.Count()); }
    // None past the end.
    TRulesSet* RulesSetAt(int index) const;
    // The first set of the name.
    TRulesSet* FindRulesSet(std::string_view name) const;
    TTagRulesSet* FindTagRules(std::string_view name) const;
    TOperatorRulesSet* FindOperatorRules(std::string_view name) const;
    // Every set of the name, in order (a file may hold a tag more than once).
    std::vector<TRulesSet*> RulesSetsNamed(std::string_view name) const;
    // Always a new set appended, as the readers of the tag files need.
    TRulesSet* Add(std::string name);
    // The first set of the name, or a new one.
    TRulesSet* AddRulesSet(std::string_view name);
    // A new set at a position in collection order (the end when past it).
    TRulesSet* Insert(std::size_t index, std::string name);
    std::size_t IndexOf(const TRulesSet* set) const { return sets_.IndexOf(set); }
    // Frees that very set (its destructor keeps the other sets in step).
    void Delete(TRulesSet* set);
    void DeleteRulesSet(std::string_view name);
    // Makes room for `count` sets in all.
    void Reserve(std::size_t count) { sets_.Reserve(count); }
    void RenameRulesSet(std::string_view oldName, const std::string& newName);

    // Every embracing or equivalent rule in the collection that names `name`.
    std::vector<TTagRule*> TagRulesNaming(std::string_view name) const;

    class TIterator {
    public:
        explicit TIterator(TIndexedList::TIterator it) : it_(it) {}
        TRulesSet* operator*() const { return static_cast<TRulesSet*>(*it_); }
        TIterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const TIterator& other) const { return it_ == other.it_; }

    private:
        TIndexedList::TIterator it_;
    };
    TIterator begin() const { return TIterator(sets_.begin()); }
    TIterator end() const { return TIterator(sets_.end()); }

private:
    friend class TRulesSet;
    friend class TTagRule;
    friend class TTagRulesSet;
    void IndexRule(TTagRule* rule);
    void UnindexRule(TTagRule* rule);

    TTagType kind_;
    bool tagSets_;
    bool destroying_ = false;
    TIndexedList sets_;
    TNameMap<std::vector<TTagRule*>> tagRules_;
};

// The rules holder: one collection per reference kind that has rules.
class THTMLSyntaxParser2 {
public:
    THTMLSyntaxParser2();
    ~THTMLSyntaxParser2();
    THTMLSyntaxParser2(const THTMLSyntaxParser2&) = delete;
    THTMLSyntaxParser2& operator=(const THTMLSyntaxParser2&) = delete;

    // The kind's collection, or none.
    TRefRules* GetRules(TTagType kind) const;

    void DeleteTagRule(TTagType kind, std::string_view name);
    void DeletePropRule(TTagType kind, std::string_view tag, std::string_view attribute);
    void RenameTagRule(TTagType kind, std::string_view oldName, const std::string& newName);
    void RenamePropRule(TTagType kind, std::string_view tag, std::string_view oldName,
                        const std::string& newName);

    // Puts `rules` in the place of the kind's collection (kind 11 follows kind
    // 0) and hands back the collection it held, so that a reader can build a
    // kind's rules on the side and take them over only once the whole file is
    // read. std::invalid_argument for a kind without a collection of its own
    // or a collection made for another kind.
    std::unique_ptr<TRefRules> ReplaceRules(TTagType kind, std::unique_ptr<TRefRules> rules);

private:
    std::array<std::unique_ptr<TRefRules>, TagTypeCount> own_;
    std::array<TRefRules*, TagTypeCount> rules_{};
};
