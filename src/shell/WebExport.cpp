/*
 * Builds two JSON texts from a loaded reference set, one for HTML tags and one for CSS properties.
 * ExportWebData first walks the tags, naming the list type of an attribute as a value set, then
 * walks the styles, where the values stand inside the property itself. Values turns a list type
 * into JSON, and Standing adds what the compatibility codes say. The set is only read, and its
 * names pass through CodePage::ToUtf8 on the way out.
 */
#include "shell/WebExport.h"

#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Collation.h"
#include "shell/WebImport.h"
#include "types/CSSList.h"
#include "types/PropTypeSupport.h"

#include <nlohmann/json.hpp>

#include <set>

using TJson = nlohmann::ordered_json;

namespace {

std::string Utf8(const std::string& text) {
    return CodePage::ToUtf8(text);
}

// A list's values as the format writes them: "name=description" splits in two.
TJson Values(const TListType& list) {
    TJson values = TJson::array();
    for (int i = 0; i < list.Values->Count(); ++i) {
        const std::string& v = list.Values->Strings(i);
        // Only the first "=" divides: "a=b=c" gives the name "a" and the description "b=c".
        // Without one, substr(0, npos) takes the whole value; "a=" gives a name and no
        // description.
        const std::size_t eq = v.find('=');
        TJson value;
        value["name"] = Utf8(v.substr(0, eq));
        if (eq != std::string::npos && eq + 1 < v.size())
            value["description"] = Utf8(v.substr(eq + 1));
        values.push_back(std::move(value));
    }
    return values;
}

// The code of the key's own entry, as the mapping reads it back.
void Standing(const THTMLReference& ref, const std::string& key, TJson& entry, bool css) {
    const std::uint8_t* code = ref.Compatibility.Find(key);
    if (!code)
        return;
    if (*code == CompatCode::Obsolete && css)
        entry["status"] = "obsolete";
    else if (*code == CompatCode::InternetExplorer)
        entry["browsers"] = TJson::array({"IE"});
}

bool BeginsWithLetter(const std::string& name) {
    const char c = name.empty() ? '\0' : name.front();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

TWebExport ExportWebData(const THTMLReference& ref) {
    TJson html;
    html["version"] = 1.1;
    TJson& tags = html["tags"] = TJson::array();
    TJson valueSets = TJson::array();
    // Attributes may share a type, so the types already written are remembered by address: each
    // attribute names its set, but the values go out once.
    std::set<const TListType*> written;
    for (const auto& entry : ref.Tags(ttHTML)) {
        // Comments and declarations ("!DOCTYPE", "?xml") are no elements.
        if (!BeginsWithLetter(entry.Name()))
            continue;
        TJson tag;
        tag["name"] = Utf8(Collation::LowerCase(entry.Name()));
        TJson& attributes = tag["attributes"] = TJson::array();
        if (const TAttrList* list = entry.Object.get())
            for (const TAttr& a : *list) {
                TJson attribute;
                attribute["name"] = Utf8(a.Name);
                if (const TListType* values = OwnListType(a.Type)) {
                    attribute["valueSet"] = Utf8(values->Name());
                    if (written.insert(values).second)
                        valueSets.push_back(
                            {{"name", Utf8(values->Name())}, {"values", Values(*values)}});
                }
                Standing(ref, entry.Name() + "." + a.Name, attribute, false);
                attributes.push_back(std::move(attribute));
            }
        Standing(ref, entry.Name(), tag, false);
        tags.push_back(std::move(tag));
    }
    // ordered_json keeps its members in a vector, so a new member of html may move the others. The
    // sets are therefore gathered apart and joined when the reference tags is no longer used.
    html["valueSets"] = std::move(valueSets);

    TJson css;
    css["version"] = 1.1;
    TJson& properties = css["properties"] = TJson::array();
    for (const auto& [name, type] : ref.Styles) {
        TJson property;
        property["name"] = Utf8(name);
        // A Length type becomes "<length>"; a type outside the import's table leaves the property
        // without values or syntax.
        if (const TListType* values = OwnListType(type))
            property["values"] = Values(*values);
        else if (const std::string term = type ? SyntaxTermOfType(type->Name()) : ""; !term.empty())
            property["syntax"] = "<" + term + ">";
        Standing(ref, ".!" + name, property, true);
        properties.push_back(std::move(property));
    }
    return {html.dump(2) + "\n", css.dump(2) + "\n"};
}
