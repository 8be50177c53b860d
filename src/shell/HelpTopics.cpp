/*
 * Cuts HTML help pages into topics and finds them by number. Load hands each page to AddFile,
 * which splits it at its headings and stores every piece under the numbers its heading's anchors
 * name; the lookups then read that table. The first page to name a number keeps it, so the order
 * of the files matters.
 */
#include "shell/HelpTopics.h"

#include "platform/Files.h"
#include "shell/Locations.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// The position of the next heading start tag ("<h1" to "<h6") at or after
// `from`, or npos.
std::size_t NextHeading(std::string_view html, std::size_t from) {
    // The digit test passes over "<hr>" and "<html>", and the character after it rules out
    // "<h10>". Only lower-case tags match.
    for (std::size_t at = html.find("<h", from); at != std::string_view::npos;
         at = html.find("<h", at + 2))
        if (at + 3 < html.size() && html[at + 2] >= '1' && html[at + 2] <= '6' &&
            (html[at + 3] == '>' || std::isspace(static_cast<unsigned char>(html[at + 3]))))
            return at;
    return std::string_view::npos;
}

// The topic numbers named by the anchors <a name="N"> of a heading.
std::vector<int> AnchorNumbers(std::string_view heading) {
    std::vector<int> numbers;
    constexpr std::string_view mark = "<a name=\"";
    for (std::size_t at = heading.find(mark); at != std::string_view::npos;
         at = heading.find(mark, at + 1)) {
        std::size_t digits = at + mark.size();
        std::size_t end = digits;
        // name="653" gives 653, while name="653a" is passed over. Nine digits at most keep the
        // value within int, so stoi cannot throw.
        while (end < heading.size() && std::isdigit(static_cast<unsigned char>(heading[end])))
            ++end;
        // Only a plain number names a topic: other anchors are the files' own.
        if (end > digits && end - digits <= 9 && end < heading.size() && heading[end] == '"')
            numbers.push_back(std::stoi(std::string(heading.substr(digits, end - digits))));
    }
    return numbers;
}

}  // namespace

// The folder must end with its separator, as names are appended directly. A page that cannot be
// read is skipped silently.
THelpTopics THelpTopics::Load(const std::string& folder) {
    THelpTopics topics;
    for (const std::string& name : Files::FilesIn(folder, ".html"))
        if (auto html = Files::ReadWholeFile(folder + name))
            topics.AddFile(name, *html);
    return topics;
}

std::string THelpTopics::DefaultFolder() {
    return ProgramLocations().HelpDir;
}

void THelpTopics::AddFile(const std::string& fileName, std::string_view html) {
    std::size_t bodyEnd = html.rfind("</body>");
    if (bodyEnd == std::string_view::npos)
        bodyEnd = html.size();
    for (std::size_t at = NextHeading(html, 0); at != std::string_view::npos && at < bodyEnd;) {
        const std::size_t next = NextHeading(html, at + 1);
        // A heading of any level ends the topic. After the last one `next` is npos, the largest
        // value, so the body's end is taken.
        const std::size_t end = std::min(next, bodyEnd);
        const std::string_view topic = html.substr(at, end - at);
        const std::size_t headingEnd = topic.find("</h");
        // Several anchors in one heading each get the same text.
        for (int number : AnchorNumbers(topic.substr(0, headingEnd))) {
            if (Has(number)) {
                duplicates_.push_back(number);
                continue;
            }
            // Always finds something, since the topic starts with "<h".
            std::size_t last = topic.find_last_not_of(" \t\r\n");
            topics_[number] = {fileName, std::string(topic.substr(0, last + 1))};
        }
        at = next;
    }
}

// An unknown topic gives an empty string.
std::string THelpTopics::FileOf(int topic) const {
    auto it = topics_.find(topic);
    return it == topics_.end() ? std::string() : it->second.file;
}

std::string THelpTopics::Text(int topic) const {
    auto it = topics_.find(topic);
    return it == topics_.end() ? std::string() : it->second.html;
}

std::vector<int> THelpTopics::Topics() const {
    std::vector<int> numbers;
    numbers.reserve(topics_.size());
    for (const auto& [number, topic] : topics_)
        numbers.push_back(number);
    return numbers;
}
