#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One tag and attribute pair whose values belong under a node of the link tree.
struct TLeafDef {
    std::string Tag;
    std::string Attribute;
    std::string Qualifier;  // part of the leaf's identity
    std::string Extra;      // carried along
    std::string Node;
};

// The link-tree definitions kept in the settings file: named nodes, each with a
// number and a mode, and the leaves, sorted without regard to case by tag,
// attribute and qualifier, no two alike.
class TNodesDefs {
public:
    TNodesDefs() = default;
    TNodesDefs(const TNodesDefs&) = delete;
    TNodesDefs& operator=(const TNodesDefs&) = delete;

    int DefaultNumber = 2;
    std::uint8_t DefaultMode = 1;

    // Inserts at the sorted place, or gives an existing leaf of the same
    // identity the new extra and node. A leaf with a qualifier needs an attribute.
    void AddLeaf(const std::string& node, const std::string& tag, const std::string& attribute,
                 const std::string& qualifier, const std::string& extra);
    // Number in the low 24 bits, mode in the high 8.
    void SetNode(const std::string& name, int number, std::uint8_t mode);
    int GetNodeNumber(const std::string& name) const;
    std::uint8_t GetNodeMode(const std::string& name) const;
    // One line per leaf of the node, in leaf order: TAG, attribute, qualifier,
    // extra, joined by the separator and quoted where needed.
    std::vector<std::string> GetLeafLines(const std::string& node, char separator) const;
    void SetDefaults();
    void Clear();

    void ReadDefinitions(const std::string& settingsFile);
    // False when the settings file could not be written.
    bool WriteDefinitions(const std::string& settingsFile) const;

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    const std::string& NodeName(int i) const { return nodes_.at(i).name; }
    int LeafCount() const { return static_cast<int>(leaves_.size()); }
    const TLeafDef& Leaf(int i) const { return *leaves_.at(i); }

private:
    struct TNode {
        std::string name;
        std::uint32_t value;
    };
    int IndexOfNode(const std::string& name) const;  // or -1

    std::vector<TNode> nodes_;  // in insertion order
    std::vector<std::unique_ptr<TLeafDef>> leaves_;
};

// A leaf line cut into its four parts (missing parts empty), quotes undone.
std::vector<std::string> SplitLeafLine(const std::string& line);
