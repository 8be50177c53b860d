#pragma once
// The program's help: HTML files in a folder of their own. A topic is a
// heading that holds an anchor named by the topic's number,
//     <h2><a name="653"></a>Open</h2>
// and it runs from that heading to the next heading (of any level) or to the
// end of the body. The help window shows the files themselves; the
// what's-this pop-ups show a single topic.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class THelpTopics {
public:
    // Every ".html" file of `folder` (which ends with the separator); a
    // missing folder gives no topics.
    static THelpTopics Load(const std::string& folder);
    // The folder "help" of the program's data folder, or beside the program
    // (ProgramLocations).
    static std::string DefaultFolder();

    // Adds the topics of one file. A number that is already a topic keeps
    // its first place and is listed in Duplicates().
    void AddFile(const std::string& fileName, std::string_view html);

    bool Empty() const { return topics_.empty(); }
    bool Has(int topic) const { return topics_.count(topic) != 0; }
    // The name of the file that holds the topic; empty when there is none.
    std::string FileOf(int topic) const;
    // The topic's HTML, heading included; empty when there is none.
    std::string Text(int topic) const;
    // Every topic number, ascending.
    std::vector<int> Topics() const;
    const std::vector<int>& Duplicates() const { return duplicates_; }

private:
    struct TTopic {
        std::string file;
        std::string html;
    };
    std::map<int, TTopic> topics_;
    std::vector<int> duplicates_;
};
