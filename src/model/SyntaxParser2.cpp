/*
 * Keeps the rules of tags and operators in one collection per reference kind, and keeps names that
 * refer to each other in step when one changes. A collection holds either tag sets or operator
 * sets. It also indexes, by name, the tag rules that mention another tag, so deleting or renaming
 * a set reaches the rules of other sets without a scan. Operand changes rewrite the placeholders
 * in the operator's template instead. Calls enter through the holder at the end, which picks the
 * collection of a kind and passes the work to the set found there.
 */
#include "model/SyntaxParser2.h"

#include <algorithm>
#include <stdexcept>

namespace {

// One pass from left to right that resumes after each replacement, so that a
// replacement containing the searched text can never make it run forever.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would match at every position without moving start forward, and the
    // loop would never end.
    if (from.empty())
        return;
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    // Each match moves start past at least one character, so 0 here means that nothing was found
    // and the text can stay as it is.
    if (start == 0)
        return;
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

// The closing brace keeps one name from matching the beginning of another: "{%a}" is not found
// inside "{%ab}".
std::string Placeholder(const std::string& operand) {
    return "{%" + operand + "}";
}

// The constructor of TRefRules gives this answer to both the list of sets and the index of tag
// rules. The two must agree, or a set would be found under a spelling that misses the rules naming
// it.
bool CaseSensitiveKind(TTagType kind) {
    return kind == ttWML || kind == ttXML || kind == ttJS || kind == ttPHP;
}

void CheckIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// ---- TTagRule ----

TTagRule::TTagRule(TTagRulesSet* owner, std::string name, std::uint8_t kind)
    : TRefRule(owner), name_(std::move(name)), kind_(kind) {
    if (IsTagRule())
        Rules().IndexRule(this);
}

// Only a rule still in the index has to leave it. While the whole collection is being destroyed
// this is skipped, as the index goes too.
TTagRule::~TTagRule() {
    if (indexPos_ != NotIndexed && !Rules().destroying_)
        Rules().UnindexRule(this);
}

TRefRules& TTagRule::Rules() const {
    return owner_->Collection();
}

// The rule leaves the index before name_ changes because UnindexRule finds the bucket through the
// current name. With the new name it would look in the wrong bucket and leave a stale pointer in
// the old one.
void TTagRule::SetName(std::string name) {
    BeforeRename(name);
    if (indexPos_ != NotIndexed)
        Rules().UnindexRule(this);
    name_ = std::move(name);
    if (IsTagRule())
        Rules().IndexRule(this);
}

// The index changes only when the kind crosses the border between tag rules (0 and 1) and
// attribute rules (2 and up). Going from 0 to 1 leaves the rule in its bucket, 1 to 3 takes it
// out, and 3 to 0 puts it in.
void TTagRule::SetRuleKind(std::uint8_t kind) {
    bool was = IsTagRule();
    kind_ = kind;
    if (was && !IsTagRule())
        Rules().UnindexRule(this);
    else if (!was && IsTagRule())
        Rules().IndexRule(this);
}

// ---- TOperandProp ----

TOperandProp::TOperandProp(TOperatorRulesSet* owner, std::string name)
    : TRefRule(owner), Name(std::move(name)) {}

// The cast holds because the constructor accepts no other type of owner.
TOperatorRulesSet* TOperandProp::Operator() const {
    return static_cast<TOperatorRulesSet*>(owner_);
}

// Each occurrence is cut out and the text around it stays: removing b from "{%a} + {%b}" leaves
// "{%a} + ". A null owner_ means that the operator itself is going away.
TOperandProp::~TOperandProp() {
    if (owner_)
        ReplaceAll(Operator()->Template, Placeholder(Name), std::string());
}

// Must run while Name still holds the old name, since the placeholder to search for is built from
// it.
void TOperandProp::BeforeRename(const std::string& newName) {
    if (owner_)
        ReplaceAll(Operator()->Template, Placeholder(Name), Placeholder(newName));
}

// ---- TRulesSet ----

void TRulesSet::SetName(std::string name) {
    // Changes only the set's own name. Rules elsewhere that name this tag are updated by Rename,
    // which has to run first.
    collection_->sets_.Rename(this, std::move(name));
}

// ---- TTagRulesSet ----

TTagRulesSet::~TTagRulesSet() {
    // TagRulesNaming returns a copy, which the loop needs: RemoveRule frees the rule, and its
    // destructor changes the very bucket being walked. The set may also hold such a rule itself,
    // so its own list must still be intact here.
    TRefRules& rules = Collection();
    // When the whole collection goes, nothing is left to keep in step.
    if (!rules.destroying_)
        for (TTagRule* rule : rules.TagRulesNaming(Name()))
            static_cast<TTagRulesSet*>(rule->Owner())->RemoveRule(rule);
    rules_.clear();
}

TTagRule* TTagRulesSet::GetRule(int index) const {
    if (index < 0 || index >= RuleCount())
        return nullptr;
    return rules_[index].get();
}

// Each SetName moves a rule to another bucket, so this loop too depends on walking a copy.
void TTagRulesSet::Rename(const std::string& newName) {
    for (TTagRule* rule : Collection().TagRulesNaming(Name()))
        rule->SetName(newName);
}

TTagRule* TTagRulesSet::AddRule(const std::string& name) {
    return AddRule(name, rkEmbracing);
}

TTagRule* TTagRulesSet::AddRule(std::string name, std::uint8_t kind) {
    rules_.push_back(std::make_unique<TTagRule>(this, std::move(name), kind));
    return rules_.back().get();
}

// A tag rule that happens to have the attribute's name is kept, because kinds 0 and 1 name tags
// and not attributes.
void TTagRulesSet::DeleteProp(std::string_view name) {
    const TRefRules& rules = Collection();
    std::erase_if(rules_, [&](const std::unique_ptr<TTagRule>& r) {
        return !r->IsTagRule() && rules.NameMatches(r->Name(), name);
    });
}

void TTagRulesSet::RenameProp(std::string_view oldName, const std::string& newName) {
    const TRefRules& rules = Collection();
    for (auto& r : rules_)
        if (!r->IsTagRule() && rules.NameMatches(r->Name(), oldName))
            r->SetName(newName);
}

// Unlike GetRule, which returns null for a bad index, this throws std::out_of_range.
void TTagRulesSet::DeleteRule(int index) {
    CheckIndex(index, rules_.size());
    rules_.erase(rules_.begin() + index);
}

// The index is clamped at both ends: in a list of 4 rules, -2 inserts at 0 and 9 inserts at 4.
TTagRule* TTagRulesSet::InsertRule(int index, std::string name, std::uint8_t kind) {
    const auto at = std::min(rules_.size(), static_cast<std::size_t>(std::max(index, 0)));
    auto it = rules_.insert(rules_.begin() + static_cast<std::ptrdiff_t>(at),
                            std::make_unique<TTagRule>(this, std::move(name), kind));
    return it->get();
}

void TTagRulesSet::ClearRules() {
    rules_.clear();
}

// Looks for the object and not its name, so other rules of the same name stay.
void TTagRulesSet::RemoveRule(const TTagRule* rule) {
    auto it = std::find_if(rules_.begin(), rules_.end(),
                           [rule](const std::unique_ptr<TTagRule>& r) { return r.get() == rule; });
    if (it != rules_.end())
        rules_.erase(it);
}

// Collections other than HTML know two codes only: 2 and 4 both become 4, and 0, 1 and 3 become 0.
// XHTML shares the HTML collection, whose Kind() is ttHTML, so it gets the unreduced code.
std::uint8_t TTagRulesSet::GetEndTag() const {
    if (Collection().Kind() == ttHTML)
        return EndTag;
    return (EndTag == 2 || EndTag == 4) ? 4 : 0;
}

// ---- TOperatorRulesSet ----

TOperatorRulesSet::~TOperatorRulesSet() {
    // The template goes with the set; the operands need not clean it up.
    for (auto& op : operands_)
        op->owner_ = nullptr;
}

TOperandProp* TOperatorRulesSet::GetRule(int index) const {
    if (index < 0 || index >= RuleCount())
        return nullptr;
    return operands_[index].get();
}

TOperandProp* TOperatorRulesSet::FindOperand(std::string_view name) const {
    const TRefRules& rules = Collection();
    for (auto& op : operands_)
        if (rules.NameMatches(op->Name, name))
            return op.get();
    return nullptr;
}

TOperandProp* TOperatorRulesSet::AddRule(const std::string& name) {
    return AddOperand(name);
}

// An operand that already exists is returned with its settings untouched.
TOperandProp* TOperatorRulesSet::AddOperand(std::string name) {
    if (TOperandProp* op = FindOperand(name))
        return op;
    operands_.push_back(std::make_unique<TOperandProp>(this, std::move(name)));
    return operands_.back().get();
}

void TOperatorRulesSet::DeleteProp(std::string_view name) {
    if (TOperandProp* op = FindOperand(name))
        RemoveOperand(op);
}

void TOperatorRulesSet::RemoveOperand(const TOperandProp* op) {
    auto it = std::find_if(operands_.begin(), operands_.end(),
                           [op](const std::unique_ptr<TOperandProp>& o) { return o.get() == op; });
    if (it != operands_.end())
        operands_.erase(it);
}

TOperandProp* TOperatorRulesSet::InsertOperand(int index, std::string name) {
    const auto at = std::min(operands_.size(), static_cast<std::size_t>(std::max(index, 0)));
    auto it = operands_.insert(operands_.begin() + static_cast<std::ptrdiff_t>(at),
                               std::make_unique<TOperandProp>(this, std::move(name)));
    return it->get();
}

void TOperatorRulesSet::DeleteOperand(int index) {
    CheckIndex(index, operands_.size());
    operands_.erase(operands_.begin() + index);
}

// The template is rewritten before Name changes, as BeforeRename reads the old name from it.
// Renaming a to x turns "{%a}" into "{%x}".
void TOperatorRulesSet::RenameProp(std::string_view oldName, const std::string& newName) {
    if (TOperandProp* op = FindOperand(oldName)) {
        op->BeforeRename(newName);
        op->Name = newName;
    }
}

// ---- TRefRules ----

TRefRules::TRefRules(TTagType kind)
    : kind_(kind), tagSets_(Kinds[kind].rules != TRulesKind::Operators),
      sets_(CaseSensitiveKind(kind)),
      tagRules_(0, TNameHash{CaseSensitiveKind(kind)}, TNameEqual{CaseSensitiveKind(kind)}) {}

// The flag must be set before the sets are freed. Without it, each dying set would search the
// index and pull rules out of the sets that remain, and each rule would unindex itself, all for
// data about to vanish.
TRefRules::~TRefRules() {
    destroying_ = true;
    sets_.Clear();
}

TRulesSet* TRefRules::RulesSetAt(int index) const {
    if (index < 0)
        return nullptr;
    return static_cast<TRulesSet*>(sets_.At(static_cast<std::size_t>(index)));
}

TRulesSet* TRefRules::FindRulesSet(std::string_view name) const {
    return static_cast<TRulesSet*>(sets_.Find(name));
}

// A collection creates sets of one type only, chosen by tagSets_, and the downcast relies on that.
// Asking an operator collection for tag rules gives null even when the name exists.
TTagRulesSet* TRefRules::FindTagRules(std::string_view name) const {
    return tagSets_ ? static_cast<TTagRulesSet*>(FindRulesSet(name)) : nullptr;
}

TOperatorRulesSet* TRefRules::FindOperatorRules(std::string_view name) const {
    return tagSets_ ? nullptr : static_cast<TOperatorRulesSet*>(FindRulesSet(name));
}

TRulesSet* TRefRules::Add(std::string name) {
    std::unique_ptr<TRulesSet> set;
    if (tagSets_)
        set = std::make_unique<TTagRulesSet>(*this);
    else
        set = std::make_unique<TOperatorRulesSet>(*this);
    return static_cast<TRulesSet*>(sets_.Append(std::move(set), std::move(name)));
}

TRulesSet* TRefRules::AddRulesSet(std::string_view name) {
    if (TRulesSet* set = FindRulesSet(name))
        return set;
    return Add(std::string(name));
}

// Like Add, this does not look for an existing set of the name, so duplicates can arise.
TRulesSet* TRefRules::Insert(std::size_t index, std::string name) {
    std::unique_ptr<TRulesSet> set;
    if (tagSets_)
        set = std::make_unique<TTagRulesSet>(*this);
    else
        set = std::make_unique<TOperatorRulesSet>(*this);
    return static_cast<TRulesSet*>(sets_.Insert(index, std::move(set), std::move(name)));
}

void TRefRules::Delete(TRulesSet* set) {
    sets_.Extract(set);
}

void TRefRules::DeleteRulesSet(std::string_view name) {
    if (TRulesSet* set = FindRulesSet(name))
        sets_.Extract(set);  // freed here; its destructor keeps the other sets in step
}

// Rename comes first because it finds the rules to change through the set's current name. After
// SetName it would search for the new name and leave the old references behind.
void TRefRules::RenameRulesSet(std::string_view oldName, const std::string& newName) {
    if (TRulesSet* set = FindRulesSet(oldName)) {
        set->Rename(newName);
        set->SetName(newName);
    }
}

std::vector<TRulesSet*> TRefRules::RulesSetsNamed(std::string_view name) const {
    std::vector<TRulesSet*> all;
    for (TIndexedItem* item : sets_.FindAll(name))
        all.push_back(static_cast<TRulesSet*>(item));
    return all;
}

// Returned by value so that callers may rename or free the rules while they walk the result.
std::vector<TTagRule*> TRefRules::TagRulesNaming(std::string_view name) const {
    auto it = tagRules_.find(name);
    return it == tagRules_.end() ? std::vector<TTagRule*>() : it->second;
}

// The position is stored in the rule so that UnindexRule can take it out without searching the
// bucket.
void TRefRules::IndexRule(TTagRule* rule) {
    auto& bucket = tagRules_.try_emplace(rule->name_).first->second;
    rule->indexPos_ = bucket.size();
    bucket.push_back(rule);
}

// Fills the gap with the last rule, so the order within a bucket is not kept: taking a out of [a,
// b, c] leaves [c, b], with c now at position 0.
void TRefRules::UnindexRule(TTagRule* rule) {
    auto it = tagRules_.find(rule->name_);
    if (it == tagRules_.end() || rule->indexPos_ == TTagRule::NotIndexed)
        return;
    auto& bucket = it->second;
    TTagRule* last = bucket.back();
    bucket[rule->indexPos_] = last;
    last->indexPos_ = rule->indexPos_;
    bucket.pop_back();
    // Has to follow the update of last: when the rule is itself the last one, that update wrote
    // its old position back into it.
    rule->indexPos_ = TTagRule::NotIndexed;
    // Empty buckets are dropped so that the index does not keep names no rule uses any more.
    if (bucket.empty())
        tagRules_.erase(it);
}

// ---- THTMLSyntaxParser2 ----

THTMLSyntaxParser2::THTMLSyntaxParser2() {
    // own_ holds the collections and rules_ is the lookup table of plain pointers. A kind without
    // rules keeps null in both.
    for (std::size_t k = 0; k < TagTypeCount; ++k) {
        switch (Kinds[k].rules) {
        case TRulesKind::Tags:
        case TRulesKind::Operators:
            own_[k] = std::make_unique<TRefRules>(static_cast<TTagType>(k));
            rules_[k] = own_[k].get();
            break;
        case TRulesKind::SharesHTML:
        case TRulesKind::None:
            break;
        }
    }
    // XHTML owns nothing and points at the HTML collection, so an edit made through either kind
    // shows in both.
    rules_[ttXHTML] = rules_[ttHTML];
}

THTMLSyntaxParser2::~THTMLSyntaxParser2() = default;

TRefRules* THTMLSyntaxParser2::GetRules(TTagType kind) const {
    return kind < TagTypeCount ? rules_[kind] : nullptr;
}

// This and the next three calls do nothing when the kind has no collection or the name is not
// found.
void THTMLSyntaxParser2::DeleteTagRule(TTagType kind, std::string_view name) {
    if (TRefRules* rules = GetRules(kind))
        rules->DeleteRulesSet(name);
}

void THTMLSyntaxParser2::DeletePropRule(TTagType kind, std::string_view tag,
                                        std::string_view attribute) {
    if (TRefRules* rules = GetRules(kind))
        if (TRulesSet* set = rules->FindRulesSet(tag))
            set->DeleteProp(attribute);
}

void THTMLSyntaxParser2::RenameTagRule(TTagType kind, std::string_view oldName,
                                       const std::string& newName) {
    if (TRefRules* rules = GetRules(kind))
        rules->RenameRulesSet(oldName, newName);
}

void THTMLSyntaxParser2::RenamePropRule(TTagType kind, std::string_view tag,
                                        std::string_view oldName, const std::string& newName) {
    if (TRefRules* rules = GetRules(kind))
        if (TRulesSet* set = rules->FindRulesSet(tag))
            set->RenameProp(oldName, newName);
}

std::unique_ptr<TRefRules> THTMLSyntaxParser2::ReplaceRules(TTagType kind,
                                                            std::unique_ptr<TRefRules> rules) {
    // XHTML is refused here, having no collection of its own. As `rules` is taken by value, a
    // collection that is refused is freed when the exception leaves.
    if (kind >= TagTypeCount || !own_[kind] || !rules || rules->Kind() != kind)
        throw std::invalid_argument("ReplaceRules: not a collection of this kind");
    // After the swap `rules` holds the former collection, which passes to the caller. Pointers to
    // its sets obtained earlier stay valid only as long as the caller keeps it.
    std::swap(own_[kind], rules);
    // Both lookup entries must be set anew, or GetRules would go on handing out the collection
    // just given away.
    rules_[kind] = own_[kind].get();
    if (kind == ttHTML)
        rules_[ttXHTML] = rules_[ttHTML];
    return rules;
}
