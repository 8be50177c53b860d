#pragma once
// What the operator page of the property pane shows for one script operator
// (JavaScript, ASP language, PHP), filled from the model and written back to
// it without any widget.
#include "base/Kinds.h"

#include <string>
#include <vector>

class IMessages;
class THTMLReference;

struct TOperatorPane {
    // The operator the page was filled for, with its folder, and its kind;
    // the page is written to it. A rename moves it to the new name.
    std::string Operator;
    TTagType Kind = ttJS;
    // The controls: the operator's own name, its texts, and its folder (with
    // the final backslash) among the folders of the kind, sorted.
    std::string Name, Description, Template, Folder;
    std::vector<std::string> Folders;

    // The folder followed by the name, as the page would store it.
    std::string FullName() const { return Folder + Name; }
};

TOperatorPane LoadOperatorPane(const THTMLReference& ref, const std::string& op, TTagType kind);

enum class TPaneApply {
    Applied,
    // Applied under a new name: the rows are to be rebuilt.
    Renamed,
    // Nothing written (Cancel to the rename question, or the name is taken);
    // whatever asked for it ends, and the page keeps its changes.
    Refused,
};

// Asks before a rename (a change of case only is no rename): Yes renames the
// operator, No leaves it and writes the page to a further operator under the
// new name. An empty name, a text (the full name included) too long for the
// files and a new name the kind has already are refused with a message.
TPaneApply ApplyOperatorPane(THTMLReference& ref, TOperatorPane& pane, IMessages& messages);
