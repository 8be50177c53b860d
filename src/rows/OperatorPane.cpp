#include "rows/OperatorPane.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "encoding/StorableText.h"
#include "model/ReferenceEntries.h"
#include "model/ReferenceModel.h"
#include "model/SyntaxParser2.h"
#include "platform/Collation.h"
#include "platform/Messages.h"
#include "types/CSSList.h"

TOperatorPane LoadOperatorPane(const THTMLReference& ref, const std::string& op, TTagType kind) {
    TOperatorPane pane;
    pane.Operator = op;
    pane.Kind = kind;
    // Split as the grid splits the name into its folder and its own name.
    const std::size_t slash = op.rfind('\\');
    pane.Folder = slash == std::string::npos ? std::string() : op.substr(0, slash + 1);
    pane.Name = slash == std::string::npos ? op : op.substr(slash + 1);
    const TOperatorRulesSet* set = OperatorRulesOf(ref, kind, op);
    pane.Description = set ? set->Description : std::string();
    pane.Template = set ? set->Template : std::string();

    TStringList folders;
    ref.GetOperatorFolders(folders, kind);
    folders.Sort();
    pane.Folders = folders.ToVector();
    return pane;
}

TPaneApply ApplyOperatorPane(THTMLReference& ref, TOperatorPane& pane, IMessages& messages) {
    const std::string newName = pane.FullName();
    // Without its own name the operator would be named by its folder alone.
    if (pane.Name.empty() && !Collation::SameText(newName, pane.Operator)) {
        messages.Error(Texts::EmptyOperatorName);
        return TPaneApply::Refused;
    }
    // Refused here rather than by every later save of the kind.
    if (!StorableText::Fits(newName) || !StorableText::Fits(pane.Description) ||
        !StorableText::Fits(pane.Template)) {
        messages.Error(Format(Texts::TextTooLong, {std::to_string(StorableText::MaxLength)}));
        return TPaneApply::Refused;
    }
    // A change of case only writes to the operator itself: the kind knows it
    // under one name, and the rules of some kinds would take the other case
    // for a second operator.
    std::string target = pane.Operator;
    bool renamed = false;
    if (!Collation::SameText(newName, pane.Operator)) {
        // Neither answer could go on: a rename is refused by the model, and a
        // further operator of that name would be the other one overwritten.
        if (ref.Tags(pane.Kind).Contains(newName)) {
            messages.Error(Format(Texts::DuplicateName, {newName}));
            return TPaneApply::Refused;
        }
        switch (messages.Confirm(Format(Texts::RenameOperatorQuestion, {pane.Operator, newName}),
                                 TMsgButtons::YesNoCancel)) {
        case TMsgAnswer::Cancel:
            return TPaneApply::Refused;
        case TMsgAnswer::Yes:
            ref.RenameTag(pane.Operator, newName, pane.Kind);
            pane.Operator = newName;
            renamed = true;
            break;
        default:
            break;
        }
        target = newName;
    }
    AddOperator(ref, target, pane.Description, pane.Template, pane.Kind);
    ref.SetModified(pane.Kind, true);
    return renamed ? TPaneApply::Renamed : TPaneApply::Applied;
}
