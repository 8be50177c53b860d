/*
 * Gives the model tests a reference model small enough to fill by hand. The constructor connects
 * the reference to its syntax rules and creates a handful of types, and the helpers then add tags,
 * attributes and compatibility entries. Other helpers turn parts of the model into lists of
 * strings, so that a test can compare a whole state at once. GoogleTest constructs the fixture
 * anew for each test, so nothing carries over.
 */
#pragma once
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "types/PropTypeSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A small model with a few types, a rules holder and helpers to fill it.
class ModelFixture : public ::testing::Test {
protected:
    ModelFixture() {
        ref.Syntax = &syntax;
        caption = Make<TTextType>(" Caption");
        text = Make<TTextType>("Text");
        style = Make<TStyleType>("Style");
        color = Make<TTextType>("Color");
        border = Make<TUnionType>("Border");
        // The members reuse the text and color types made above, so those must exist before the
        // union is filled.
        border->Members.AddObject("width", text);
        border->Members.AddObject("color", color);
        border->ShowAsSubproperties = true;
    }

    template <class T> T* Make(const std::string& name) {
        T* t = types.Add<T>();
        // The name is given through the list that holds the type, not set on the type itself.
        types.Rename(t, name);
        return t;
    }

    TAttrList& Tag(const std::string& name, TTagType kind,
                   std::initializer_list<std::pair<const char*, TType*>> attrs = {}) {
        TKindList& list = ref.Tags(kind);
        // A second call with the same name and kind extends the existing tag instead of adding
        // another. Each kind has its own list, so TABLE can exist for HTML and WML side by side.
        TAttrList* found = list.FindObject(name);
        if (!found)
            found = list.Add(name, std::make_unique<TTagList>())->Object.get();
        for (auto& [n, t] : attrs)
            found->Add(n, t);
        return *found;
    }

    // Compatibility entries given as key=code.
    void AddKeys(std::initializer_list<const char*> entries) {
        for (std::string e : entries) {
            auto eq = e.rfind('=');
            // Goes straight to the list and not through SetCompatibility, so entries are stored as
            // given and CompatModified is not touched by this code.
            ref.Compatibility.Add(e.substr(0, eq),
                                  static_cast<std::uint8_t>(std::stoi(e.substr(eq + 1))));
        }
    }

    std::vector<std::string> Names(const TStringList& list) { return list.ToVector(); }
    std::vector<std::string> TagNames(TTagType kind) {
        TStringList list;
        ref.GetTags(list, kind);
        return list.ToVector();
    }
    // Entries come in the list's own order and stored spelling, so expected values must be written
    // sorted.
    std::vector<std::string> CompatKeys() {
        std::vector<std::string> keys;
        for (const auto& [key, code] : ref.Compatibility)
            keys.push_back(key + "=" + std::to_string(code));
        return keys;
    }
    std::vector<std::string> StyleNames() {
        std::vector<std::string> names;
        for (const auto& [name, type] : ref.Styles)
            names.push_back(name);
        return names;
    }

    // Must stay declared before ref, which receives its address. Members are destroyed in reverse
    // order, so the types outlive the reference.
    TTypes types;
    THTMLSyntaxParser2 syntax;
    THTMLReference ref{&types};
    TType* caption;
    TType* text;
    TType* style;
    TType* color;
    TUnionType* border;
};

using TStrings = std::vector<std::string>;
