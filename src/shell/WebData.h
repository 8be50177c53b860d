#pragma once
// The web's public reference catalogues as the import reads them: the
// custom-data files of HTML and CSS (tags, attributes, value sets, style
// properties with descriptions) and the browser-compatibility data (support
// and status of every feature). Texts are UTF-8, as the sources hold them;
// the import plan turns them into code-page text and refuses, change by
// change, what the code page cannot hold.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a source says of a feature's standing, as the compatibility mapping
// takes it.
struct TWebStatus {
    // "obsolete", "deprecated", "experimental", "nonstandard", or empty.
    std::string Status;
    // Custom data: the browser codes of the source ("IE11", "FF3"); the
    // compatibility data: the browsers that support the feature, in the same
    // codes without a version ("IE", "C").
    std::vector<std::string> Browsers;
};

struct TWebValue {
    std::string Name, Description;
};

struct TWebAttribute {
    std::string Name, Description;
    std::string ValueSet;           // the value set it names, empty for none
    std::vector<TWebValue> Values;  // values of its own
    TWebStatus Compat;
};

struct TWebTag {
    std::string Name, Description;
    bool Void = false;
    std::vector<TWebAttribute> Attributes;
    TWebStatus Compat;
};

struct TWebValueSet {
    std::string Name;
    std::vector<TWebValue> Values;
};

struct TWebProperty {
    std::string Name, Description, Syntax;
    std::vector<std::string> Restrictions;
    std::vector<TWebValue> Values;
    TWebStatus Compat;
};

// One feature of the compatibility data that names an entry of ours.
struct TWebFeature {
    enum TWhat { Element, Attribute, GlobalAttribute, Property } What = Element;
    std::string Tag, Name;  // Tag: the element (Element, Attribute); Name: the rest
    TWebStatus Compat;
};

struct TWebSource {
    enum TKind { HTMLData, CSSData, CompatData } Kind = HTMLData;
    std::string Path;
    std::vector<TWebTag> Tags;
    std::vector<TWebAttribute> GlobalAttributes;
    std::vector<TWebValueSet> ValueSets;
    std::vector<TWebProperty> Properties;
    std::vector<TWebFeature> Features;
};

// Told while reading, with the bytes read so far and the bytes there are in
// all; returning false cancels the reading (EAbort).
using TWebProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Reads a source: a custom-data file of HTML or CSS (told by its content),
// or the compatibility data as its folder of feature files or as its
// packaged data.json. Throws EError, naming the path, when the source cannot
// be read or is none of these.
TWebSource ReadWebSource(const std::string& path, const TWebProgress& progress = {});
// The same from the text of one file; `path` is for the messages.
TWebSource ParseWebSource(const std::string& text, const std::string& path,
                          const TWebProgress& progress = {});

// The compatibility code the mapping table (data/import/compat-mapping.json,
// built into the program) gives a feature: the code of the first rule that
// holds, 0 when none does.
std::uint8_t MappedCompatCode(const TWebStatus& status);
