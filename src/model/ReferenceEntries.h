#pragma once
// The small entry points through which the main window puts names and types
// into the reference model: a tag, an operator, the type of an attribute or
// style property, and sub-style pairs. None of them sets a modified flag.
#include "base/Kinds.h"

#include <string>
#include <string_view>

class THTMLReference;
class TOperatorRulesSet;
class TTagRulesSet;
class TType;

// Look-ups through the model's collaborators, none when they are missing:
// the type of that name, the rules set of a tag of a kind with tag rules,
// the rules set of an operator of a kind with operator rules.
TType* TypeNamed(const THTMLReference& ref, const std::string& name);
TTagRulesSet* TagRulesOf(const THTMLReference& ref, TTagType kind, std::string_view tag);
TOperatorRulesSet* OperatorRulesOf(const THTMLReference& ref, TTagType kind, std::string_view op);

// Appends the entry with an empty attribute list unless the kind has it already.
void EnsureTag(THTMLReference& ref, const std::string& name, TTagType kind);
// A new entry as the tag dialog's "&Add" makes it: EnsureTag, then for the
// kinds whose new entries get a rules set (HTML, XML, WML) that set, with
// `endTagCode` (HTML only, EntryDialogs::EndTagCode) and the embracing tag
// every new entry starts with.
void AddTag(THTMLReference& ref, const std::string& name, TTagType kind, int endTagCode);
// Appends the operator unless present, then finds or adds its rules set in
// the model's rules holder and sets its description and template.
void AddOperator(THTMLReference& ref, const std::string& pathName, const std::string& description,
                 const std::string& templateText, TTagType kind);
// The attribute gets the type of that name; a name no type has removes the attribute.
void SetAttributeType(THTMLReference& ref, std::string_view tag, std::string_view attribute,
                      TTagType kind, const std::string& typeName);
// The style property gets the type of that name; a name no type has removes the property.
void SetStyleType(THTMLReference& ref, std::string_view style, const std::string& typeName);
// Records that child is a sub-property of parent (once).
void AddSubStyle(THTMLReference& ref, std::string_view parent, std::string_view child);
void RemoveSubStyle(THTMLReference& ref, std::string_view parent, std::string_view child);
