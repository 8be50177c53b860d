/*
 * Turns web reference catalogues, given as a file or a folder, into a TWebSource and maps a
 * feature's status to a compatibility code. ReadWebSource picks the files, Parse builds a JSON
 * tree through an iterator that reports progress, and ReadParsed looks at the top-level keys to
 * choose the HTML, CSS or compatibility reader. The readers copy the strings they need, so the
 * tree can go away afterwards. Entries of an unexpected shape are skipped, whereas a file of no
 * known kind raises EError. MappedCompatCode stands apart and works on the status the readers
 * filled in.
 */
#include "shell/WebData.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>

using nlohmann::json;

namespace {

// The included file has to supply a string literal, since it stands as the initializer here. It is
// parsed on the first call of MappedCompatCode.
const char* const CompatMappingText =
#include "shell/CompatMapping.inc"
    ;

std::string Shown(const std::string& path) {
    return CodePage::ShownPath(path);
}

// Tells the progress every megabyte as the parser walks the text: the
// parser reads through this iterator, and a cancel ends it there.
class TWatchedBytes {
public:
    // Keeps a reference to `progress`, so the callback has to outlive the parse. `before` is the
    // number of bytes in files already finished.
    TWatchedBytes(const TWebProgress& progress, std::size_t before, std::size_t total)
        : progress_(progress), before_(before), total_(total) {}

    // Adds the bytes of earlier files to the offset in this one: with 3,000,000 before and an
    // offset of 1,048,576 it reports 4,048,576. An empty callback means no reporting and no way to
    // cancel.
    void Passed(std::size_t offset) const {
        if (progress_ && !progress_(before_ + offset, total_))
            throw EAbort();
    }

private:
    const TWebProgress& progress_;
    std::size_t before_, total_;
};

// A forward iterator over the text in memory. Copies share the watcher by pointer, so the watcher
// must live until parsing ends.
class TWatchedIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TWatchedIterator() = default;
    TWatchedIterator(const char* p, const char* begin, const TWatchedBytes* watch)
        : p_(p), begin_(begin), watch_(watch) {}
    reference operator*() const { return *p_; }
    TWatchedIterator& operator++() {
        ++p_;
        // The mask is 2^20 - 1, so this holds at offsets 1,048,576, 2,097,152 and so on. A text
        // shorter than that never reports from here.
        if (watch_ && ((p_ - begin_) & 0xFFFFF) == 0)
            watch_->Passed(static_cast<std::size_t>(p_ - begin_));
        return *this;
    }
    TWatchedIterator operator++(int) {
        TWatchedIterator before = *this;
        ++*this;
        return before;
    }
    // Only the position counts: the end iterator carries no watcher and must still equal the one
    // that walked there.
    bool operator==(const TWatchedIterator& other) const { return p_ == other.p_; }

private:
    const char* p_ = nullptr;
    const char* begin_ = nullptr;
    const TWatchedBytes* watch_ = nullptr;
};

// The compatibility data holds far more than the import reads (the script
// APIs, the browsers' own data); those parts are dropped while parsing.
bool KeptTopLevelKey(const std::string& key) {
    static const char* const dropped[] = {"api",  "browsers",    "javascript", "mathml",
                                          "svg",  "webassembly", "webdriver",  "webextensions",
                                          "http", "manifests"};
    return std::none_of(std::begin(dropped), std::end(dropped),
                        [&](const char* d) { return key == d; });
}

// `path` is used only for the error message. Just the JSON library's exceptions are translated to
// EError, so a cancel from the iterator is not reported as bad JSON.
json Parse(const std::string& text, const std::string& path, const TWatchedBytes& watch) {
    const char* begin = text.data();
    TWatchedIterator first(begin, begin, &watch), last(begin + text.size(), begin, nullptr);
    // Returning false for a key event makes the parser discard that key with its value. Depth 1
    // limits this to members of the root object, so a nested key of the same name, such as an
    // element attribute called "api", is kept. The dropped parts are still read and checked for
    // syntax, but not stored.
    auto keep = [](int depth, json::parse_event_t event, json& parsed) {
        return !(depth == 1 && event == json::parse_event_t::key && parsed.is_string() &&
                 !KeptTopLevelKey(parsed.get<std::string>()));
    };
    try {
        return json::parse(first, last, keep);
    } catch (const json::exception& e) {
        throw EError(Format(Texts::ImportNotJson, {Shown(path), e.what()}));
    }
}

// A missing key or an unusable shape gives an empty string, so callers cannot tell absent from
// empty. On a value that is not an object, find returns end(), which makes this and the helpers
// below usable on anything.
std::string Text(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    // A description may be {"kind": "markdown", "value": "..."}.
    if (it->is_object()) {
        auto v = it->find("value");
        if (v != it->end() && v->is_string())
            return v->get<std::string>();
    }
    return {};
}

// Elements that are not strings are left out one by one; the rest keep their order.
std::vector<std::string> Strings(const json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array())
        return out;
    for (const json& s : *it)
        if (s.is_string())
            out.push_back(s.get<std::string>());
    return out;
}

bool Flag(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// The result points into `j` and is valid only as long as that tree lives. Null stands for both a
// missing key and a value of another type.
const json* Array(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? &*it : nullptr;
}

const json* Object(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? &*it : nullptr;
}

TWebStatus CustomStatus(const json& j) {
    TWebStatus s;
    // The status of a CSS entry is a word; that of an HTML entry an object of
    // baseline data, which says nothing the mapping takes.
    auto it = j.find("status");
    if (it != j.end() && it->is_string())
        s.Status = it->get<std::string>();
    s.Browsers = Strings(j, "browsers");
    return s;
}

// The contains test must come before v["name"], because indexing a const object with a missing key
// is undefined.
std::vector<TWebValue> Values(const json& j) {
    std::vector<TWebValue> out;
    if (const json* values = Array(j, "values"))
        for (const json& v : *values)
            if (v.is_object() && v.contains("name") && v["name"].is_string())
                out.push_back({v["name"].get<std::string>(), Text(v, "description")});
    return out;
}

TWebAttribute Attribute(const json& a) {
    TWebAttribute out;
    out.Name = Text(a, "name");
    out.Description = Text(a, "description");
    out.ValueSet = Text(a, "valueSet");
    out.Values = Values(a);
    out.Compat = CustomStatus(a);
    return out;
}

// The gate for entries of the custom data: without a non-empty string as name an entry is skipped,
// and the rest of the file is still read.
bool Named(const json& j) {
    return j.is_object() && j.contains("name") && j["name"].is_string() &&
           !j["name"].get<std::string>().empty();
}

void ReadHTMLData(const json& j, TWebSource& source) {
    source.Kind = TWebSource::HTMLData;
    if (const json* tags = Array(j, "tags"))
        for (const json& t : *tags) {
            if (!Named(t))
                continue;
            TWebTag tag;
            tag.Name = Text(t, "name");
            tag.Description = Text(t, "description");
            tag.Void = Flag(t, "void");
            tag.Compat = CustomStatus(t);
            if (const json* attrs = Array(t, "attributes"))
                for (const json& a : *attrs)
                    if (Named(a))
                        tag.Attributes.push_back(Attribute(a));
            // Moved in last, once its attributes have been gathered.
            source.Tags.push_back(std::move(tag));
        }
    if (const json* globals = Array(j, "globalAttributes"))
        for (const json& a : *globals)
            if (Named(a))
                source.GlobalAttributes.push_back(Attribute(a));
    if (const json* sets = Array(j, "valueSets"))
        for (const json& s : *sets)
            if (Named(s))
                source.ValueSets.push_back({Text(s, "name"), Values(s)});
}

// Only "properties" is read. A file with just at-directives or pseudo-classes is accepted by
// ReadParsed and yields no entries.
void ReadCSSData(const json& j, TWebSource& source) {
    source.Kind = TWebSource::CSSData;
    if (const json* props = Array(j, "properties"))
        for (const json& p : *props) {
            if (!Named(p))
                continue;
            TWebProperty prop;
            prop.Name = Text(p, "name");
            prop.Description = Text(p, "description");
            prop.Syntax = Text(p, "syntax");
            prop.Restrictions = Strings(p, "restrictions");
            prop.Values = Values(p);
            prop.Compat = CustomStatus(p);
            source.Properties.push_back(std::move(prop));
        }
}

// A browser supports a feature when one of its statements names the
// version that added it ("1", "≤79", "preview"); false and null do not.
bool Supports(const json& statement) {
    // A browser may have several statements, and one is enough: [{"version_added": false},
    // {"version_added": "79"}] counts as supported. An empty array does not.
    if (statement.is_array())
        return std::any_of(statement.begin(), statement.end(),
                           [](const json& s) { return Supports(s); });
    // Only a string counts, so true is not taken as support either. For null, find gives end() and
    // the result is false.
    auto it = statement.find("version_added");
    return statement.is_object() && it != statement.end() && it->is_string();
}

std::string BrowserCode(const std::string& id) {
    // Written as the custom data writes browsers, which is what the mapping reads.
    if (id == "ie")
        return "IE";
    std::string code = id;
    // Only a to z are changed, independent of the locale: "safari_ios" becomes "SAFARI_IOS".
    for (char& c : code)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return code;
}

// False means the node has no "__compat" object, and AddFeature then drops it. A node that has one
// is kept even when no browser supports it; its browser list is then empty.
bool CompatStatus(const json& feature, TWebStatus& out) {
    const json* compat = Object(feature, "__compat");
    if (!compat)
        return false;
    if (const json* status = Object(*compat, "status"))
        if (Flag(*status, "deprecated"))
            out.Status = "deprecated";
    // The default JSON object is ordered by key, so the browsers come out in name order whatever
    // the file's order.
    if (const json* support = Object(*compat, "support"))
        for (auto it = support->begin(); it != support->end(); ++it)
            if (Supports(it.value()))
                out.Browsers.push_back(BrowserCode(it.key()));
    return true;
}

// `tag` and `name` are taken by value and moved, so callers can pass {} for the one that does not
// apply.
void AddFeature(TWebSource& source, TWebFeature::TWhat what, std::string tag, std::string name,
                const json& feature) {
    TWebFeature f;
    f.What = what;
    f.Tag = std::move(tag);
    f.Name = std::move(name);
    if (CompatStatus(feature, f.Compat))
        source.Features.push_back(std::move(f));
}

// Appends to `source` without clearing it, which lets ReadWebSource call it once for each feature
// file and collect them all in one source.
void ReadCompatTree(const json& j, TWebSource& source) {
    source.Kind = TWebSource::CompatData;
    if (const json* html = Object(j, "html")) {
        if (const json* elements = Object(*html, "elements"))
            for (auto e = elements->begin(); e != elements->end(); ++e) {
                // "__compat" is the node's own record, not a child, so it must not be taken for an
                // element; the loops below skip it for the same reason.
                if (!e->is_object() || e.key() == "__compat")
                    continue;
                AddFeature(source, TWebFeature::Element, e.key(), {}, e.value());
                // Goes one level down only: the direct children of an element become attributes,
                // and anything nested deeper is not read.
                for (auto a = e->begin(); a != e->end(); ++a)
                    if (a->is_object() && a.key() != "__compat")
                        AddFeature(source, TWebFeature::Attribute, e.key(), a.key(), a.value());
            }
        if (const json* globals = Object(*html, "global_attributes"))
            for (auto a = globals->begin(); a != globals->end(); ++a)
                if (a->is_object() && a.key() != "__compat")
                    AddFeature(source, TWebFeature::GlobalAttribute, {}, a.key(), a.value());
    }
    if (const json* css = Object(j, "css"))
        if (const json* props = Object(*css, "properties"))
            for (auto p = props->begin(); p != props->end(); ++p)
                if (p->is_object() && p.key() != "__compat")
                    AddFeature(source, TWebFeature::Property, {}, p.key(), p.value());
}

// Any one of the three is enough, so a single feature file holding only "css" passes without a
// "__meta" part.
bool IsCompatTree(const json& j) {
    return j.contains("__meta") || Object(j, "html") || Object(j, "css");
}

// The kind is decided by content, not by file name, and the first match wins: a file with both
// "tags" and "properties" is read as HTML data and its properties are ignored.
void ReadParsed(const json& j, const std::string& path, TWebSource& source) {
    if (!j.is_object())
        throw EError(Format(Texts::ImportUnknownSource, {Shown(path)}));
    if (Array(j, "tags") || Array(j, "globalAttributes") || Array(j, "valueSets"))
        ReadHTMLData(j, source);
    else if (Array(j, "properties") || Array(j, "atDirectives") || Array(j, "pseudoClasses") ||
             Array(j, "pseudoElements"))
        ReadCSSData(j, source);
    else if (IsCompatTree(j))
        ReadCompatTree(j, source);
    else
        throw EError(Format(Texts::ImportUnknownSource, {Shown(path)}));
}

// An empty file is not a read error here; it fails later, in Parse, as text that is not JSON.
std::string ReadFileText(const std::string& path) {
    auto text = Files::ReadWholeFile(path);
    if (!text)
        throw EError(Format(Texts::ImportCannotRead, {Shown(path)}));
    return std::move(*text);
}

// The feature files of a compatibility-data folder: its html and css
// folders, in name order so that a plan comes out the same every time.
std::vector<std::filesystem::path> FeatureFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const char* part : {"html", "css"}) {
        const auto dir = root / part;
        // A folder may lack one of the two parts; the other is then used alone.
        if (!std::filesystem::is_directory(dir, ec))
            continue;
        // Uses the error_code forms so that a folder that cannot be listed ends the walk instead
        // of throwing. The extension test is exact, so ".JSON" does not match.
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json")
                files.push_back(it->path());
    }
    // Directory iteration has no defined order, so the sort is what makes it repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TWebSource ParseWebSource(const std::string& text, const std::string& path,
                          const TWebProgress& progress) {
    TWebSource source;
    source.Path = path;
    TWatchedBytes watch(progress, 0, text.size());
    // The parsed tree is a temporary that lasts until this statement ends, long enough for
    // ReadParsed to copy from it.
    ReadParsed(Parse(text, path, watch), path, source);
    return source;
}

TWebSource ReadWebSource(const std::string& path, const TWebProgress& progress) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        return ParseWebSource(ReadFileText(path), path, progress);

    const std::filesystem::path root(path);
    // The packaged file takes precedence over the feature folders beside it. Messages and
    // source.Path then name the folder the caller gave.
    if (std::filesystem::is_regular_file(root / "data.json", ec))
        return ParseWebSource(ReadFileText((root / "data.json").string()), path, progress);
    const auto files = FeatureFiles(root);
    if (files.empty())
        throw EError(Format(Texts::ImportNoCompatFolder, {Shown(path)}));
    // Sizes are added up beforehand so that the progress has a fixed total across the files.
    std::size_t total = 0, done = 0;
    for (const auto& f : files)
        total += static_cast<std::size_t>(std::filesystem::file_size(f, ec));
    TWebSource source;
    source.Path = path;
    source.Kind = TWebSource::CompatData;
    for (const auto& f : files) {
        const std::string text = ReadFileText(f.string());
        // Built while `done` still holds only the earlier files; it takes that number as its base,
        // so `done` may be advanced only after the parse.
        TWatchedBytes watch(progress, done, total);
        json j = Parse(text, f.string(), watch);
        // Stricter than ReadParsed: inside a folder a custom-data file is refused, and one such
        // file ends the whole reading.
        if (!j.is_object() || !IsCompatTree(j))
            throw EError(Format(Texts::ImportUnknownSource, {Shown(f.string())}));
        ReadCompatTree(j, source);
        done += text.size();
        // Reports after each file because small files never reach the megabyte mark in the parser;
        // without this a folder of them would show no progress and could not be cancelled.
        if (progress && !progress(done, total))
            throw EAbort();
    }
    return source;
}

// Takes rules in table order, so an earlier rule hides a later one that would also hold.
std::uint8_t MappedCompatCode(const TWebStatus& status) {
    struct TRule {
        std::string status, onlyBrowser;
        std::uint8_t code;
    };
    // Built once, on the first call, and kept. "status" and "onlyBrowser" may be missing and
    // become empty, but "rules" and "code" are required: at() throws without them.
    static const std::vector<TRule> rules = [] {
        std::vector<TRule> out;
        const json table = json::parse(CompatMappingText);
        for (const json& r : table.at("rules"))
            out.push_back({r.value("status", ""), r.value("onlyBrowser", ""),
                           r.at("code").get<std::uint8_t>()});
        return out;
    }();
    for (const TRule& r : rules) {
        // An empty status in a rule means it does not test the status; without this check it would
        // match any feature whose status is empty.
        if (!r.status.empty() && r.status == status.Status)
            return r.code;
        // Holds when every browser begins with the rule's code: for "IE", the list {"IE", "IE11"}
        // matches and {"IE", "FF3"} does not. The list must be tested for emptiness first, since
        // all_of is true for an empty range and a feature without browser data would match.
        if (!r.onlyBrowser.empty() && !status.Browsers.empty() &&
            std::all_of(status.Browsers.begin(), status.Browsers.end(),
                        [&](const std::string& b) { return b.starts_with(r.onlyBrowser); }))
            return r.code;
    }
    return 0;
}
