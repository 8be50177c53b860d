/*
 * Holds tree nodes, each with a number and a mode, and the leaf definitions assigned to them, and
 * moves both between memory and an ini file. One section lists the nodes, and a further section
 * per node holds its leaf lines of four parts joined by a separator. Reading splits and unquotes
 * those lines and passes the parts to AddLeaf, which keeps the leaves sorted and unique; writing
 * rebuilds the lines with quotes where needed. When the file lists no nodes, built-in defaults are
 * used.
 */
#include "model/NodesUnit.h"

#include "platform/Collation.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char* kTreeNodes = "TreeNodes";
// Followed by the node's name, this gives the section of its leaves, such as "TreeNode-Images".
constexpr const char* kNodePrefix = "TreeNode-";
constexpr char kSeparator = '-';
// The low 24 bits of a node's value hold its number; the mode sits in the 8 bits above.
constexpr std::uint32_t kNumberMask = 0xFFFFFF;

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Decimal with an optional sign, or hexadecimal with "$" or "0x"; 32-bit range.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty())
        return false;
    const char* p = text.c_str();
    int base = 10;
    // The length test leaves a bare "0x" to the decimal path, where it fails at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        p += 2;
        base = 16;
    } else if (text[0] == '$') {
        p += 1;
        base = 16;
    }
    // strtoll would itself accept blanks or a sign here, so the character after the prefix must be
    // a hex digit.
    if (base == 16 && !std::isxdigit(static_cast<unsigned char>(*p)))
        return false;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(p, &end, base);
    // Text left over after the digits makes the whole value invalid, and out stays untouched on
    // every failure.
    if (end == p || *end != '\0' || errno == ERANGE)
        return false;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    out = static_cast<int>(n);
    return true;
}

// Reading maps every unknown letter to mode 0, so writing does the same for unknown modes.
char ModeLetter(std::uint8_t mode) {
    return mode == 1 ? 'l' : mode == 2 ? 'r' : 'n';
}

// The inverse of ModeLetter for modes 0 to 2, in either case of the letter.
std::uint8_t ModeFromLetter(char c) {
    if (c == 'L' || c == 'l')
        return 1;
    if (c == 'R' || c == 'r')
        return 2;
    return 0;
}

// A part is quoted only when it holds the separator or a quote: with "-", http-equiv becomes
// "http-equiv" in quotes, and a"b becomes "a""b". A part of only spaces and tabs is written as
// empty.
std::string QuotePart(const std::string& part, char separator) {
    if (Trim(part).empty())
        return {};
    if (part.find(separator) == std::string::npos && part.find('"') == std::string::npos)
        return part;
    std::string out = "\"";
    for (char c : part) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Takes one quote off each end, then reduces each doubled quote inside to a single one, so "a""b"
// gives back a"b.
std::string UnquotePart(std::string part) {
    if (!part.empty() && part.front() == '"')
        part.erase(0, 1);
    if (!part.empty() && part.back() == '"')
        part.pop_back();
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        out += part[i];
        if (part[i] == '"' && i + 1 < part.size() && part[i + 1] == '"')
            ++i;
    }
    return out;
}

// Defines both the sort order and the identity of a leaf: tag, then attribute, then qualifier, as
// CompareText orders them. Extra and Node take no part, so leaves that differ only there are the
// same leaf.
int CompareLeaf(const TLeafDef& leaf, const std::string& tag, const std::string& attribute,
                const std::string& qualifier) {
    if (int c = Collation::CompareText(leaf.Tag, tag))
        return c;
    if (int c = Collation::CompareText(leaf.Attribute, attribute))
        return c;
    return Collation::CompareText(leaf.Qualifier, qualifier);
}

}  // namespace

// Returns four parts whatever the line holds: missing ones are empty, and text after a fourth
// separator is ignored. "IMG-src--" gives IMG, src and two empty parts.
std::vector<std::string> SplitLeafLine(const std::string& line) {
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    bool complete = false;
    for (std::size_t i = 0; i < line.size() && !complete; ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                // Both quotes are kept for now, because UnquotePart reduces the pair once the part
                // is whole; taking them as a closing quote would let a later separator split the
                // part.
                current += "\"\"";
                ++i;
                continue;
            }
            if (c == '"')
                quoted = false;
            current += c;
        } else if (c == '"') {
            quoted = true;
            current += c;
        } else if (c == kSeparator) {
            parts.push_back(std::move(current));
            current.clear();
            complete = parts.size() == 4;
        } else {
            current += c;
        }
    }
    // The last part has no separator after it, so it is still in current when the line ends.
    if (parts.size() < 4)
        parts.push_back(std::move(current));
    parts.resize(4);
    for (auto& p : parts)
        p = UnquotePart(std::move(p));
    return parts;
}

void TNodesDefs::Clear() {
    nodes_.clear();
    leaves_.clear();
}

int TNodesDefs::IndexOfNode(const std::string& name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (Collation::SameText(nodes_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

void TNodesDefs::AddLeaf(const std::string& node, const std::string& tag,
                         const std::string& attribute, const std::string& qualifier,
                         const std::string& extra) {
    // A qualifier has meaning only with an attribute, so such a leaf is dropped without notice.
    if (attribute.empty() && !qualifier.empty())
        return;
    // The 0 is a dummy, as the lambda compares against the captured key. The search relies on
    // leaves_ being sorted by CompareLeaf, which inserting at the found place preserves.
    auto it = std::lower_bound(leaves_.begin(), leaves_.end(), 0,
                               [&](const std::unique_ptr<TLeafDef>& leaf, int) {
                                   return CompareLeaf(*leaf, tag, attribute, qualifier) < 0;
                               });
    // A leaf belongs to one node at a time: adding it again moves it to the new node and replaces
    // its extra, while the stored spelling of the key stays.
    if (it != leaves_.end() && CompareLeaf(**it, tag, attribute, qualifier) == 0) {
        (*it)->Extra = extra;
        (*it)->Node = node;
        return;
    }
    leaves_.insert(it,
                   std::make_unique<TLeafDef>(TLeafDef{tag, attribute, qualifier, extra, node}));
}

void TNodesDefs::SetNode(const std::string& name, int number, std::uint8_t mode) {
    // Images with number 3 and mode 1 is stored as 0x01000003. Masking keeps the bits of a large
    // or negative number out of the mode.
    std::uint32_t value = (static_cast<std::uint32_t>(number) & kNumberMask) |
                          (static_cast<std::uint32_t>(mode) << 24);
    int i = IndexOfNode(name);
    if (i >= 0)
        nodes_[i].value = value;
    else
        nodes_.push_back({name, value});
}

int TNodesDefs::GetNodeNumber(const std::string& name) const {
    int i = IndexOfNode(name);
    return i >= 0 ? static_cast<int>(nodes_[i].value & kNumberMask) : DefaultNumber;
}

std::uint8_t TNodesDefs::GetNodeMode(const std::string& name) const {
    int i = IndexOfNode(name);
    return i >= 0 ? static_cast<std::uint8_t>(nodes_[i].value >> 24) : DefaultMode;
}

// Lines come in the sorted order of the leaves and carry three separators even when parts are
// empty, so that each part keeps its place when read back.
std::vector<std::string> TNodesDefs::GetLeafLines(const std::string& node, char separator) const {
    std::vector<std::string> lines;
    const std::string sep(1, separator);
    for (const auto& leaf : leaves_)
        if (Collation::SameText(leaf->Node, node))
            lines.push_back(QuotePart(Collation::UpperCase(leaf->Tag), separator) + sep +
                            QuotePart(Collation::LowerCase(leaf->Attribute), separator) + sep +
                            QuotePart(leaf->Qualifier, separator) + sep +
                            QuotePart(leaf->Extra, separator));
    return lines;
}

void TNodesDefs::SetDefaults() {
    Clear();
    SetNode("Images", 3, 1);
    SetNode("Links", 5, 2);
    SetNode("Codes", 4, 1);
    SetNode("Anchors", 5, 0);
    const struct {
        const char* node;
        const char* tag;
        const char* attribute;
    } leaves[] = {
        {"Images", "IMG", "src"},       {"Images", "BODY", "background"},
        {"Images", "TD", "background"}, {"Images", "TH", "background"},
        {"Images", "TR", "background"}, {"Images", "TABLE", "background"},
        {"Links", "A", "href"},         {"Links", "AREA", "href"},
        {"Codes", "APPLET", "code"},    {"Codes", "SCRIPT", "src"},
        {"Anchors", "A", "name"},
    };
    for (const auto& l : leaves)
        AddLeaf(l.node, l.tag, l.attribute, "", "");
}

void TNodesDefs::ReadDefinitions(const std::string& settingsFile) {
    TIniFile ini(settingsFile);
    auto names = ini.ReadSection(kTreeNodes);
    if (names.empty()) {
        SetDefaults();
        return;
    }
    Clear();
    for (const auto& name : names) {
        std::string value = ini.ReadString(kTreeNodes, name, "");
        auto comma = value.find(',');
        // An entry needs a comma and a character after it for the mode; otherwise the node is
        // skipped along with its leaves.
        if (comma == std::string::npos || comma + 1 == value.size())
            continue;
        // A number that can't be read becomes 1, and the node is still kept.
        int number = 1;
        if (!ParseInt(Trim(value.substr(0, comma)), number))
            number = 1;
        SetNode(name, number, ModeFromLetter(value[comma + 1]));
        // Leaf lines quote their own parts, so they are taken as written; every
        // line counts, whatever its key.
        for (const auto& line : ini.ReadSectionValues(kNodePrefix + name)) {
            auto parts = SplitLeafLine(Trim(line));
            AddLeaf(name, parts[0], parts[1], parts[2], parts[3]);
        }
    }
}

bool TNodesDefs::WriteDefinitions(const std::string& settingsFile) const {
    TIniFile ini(settingsFile);
    // Everything goes before anything is written, so that the new sections
    // follow each other at the end of the file without stray blank lines.
    ini.EraseSection(kTreeNodes);
    for (const auto& node : nodes_)
        ini.EraseSection(kNodePrefix + node.name);
    for (const auto& node : nodes_) {
        ini.WriteString(kTreeNodes, node.name,
                        std::to_string(node.value & kNumberMask) + "," +
                            ModeLetter(static_cast<std::uint8_t>(node.value >> 24)));
        auto lines = GetLeafLines(node.name, kSeparator);
        // The keys are just running numbers that keep the lines apart within the section.
        for (std::size_t i = 0; i < lines.size(); ++i)
            ini.WriteString(kNodePrefix + node.name, std::to_string(i), lines[i]);
    }
    return ini.UpdateFile();
}
