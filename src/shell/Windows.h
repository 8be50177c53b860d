#pragma once
#include "model/EntryDialogs.h"
#include "platform/FileSystem.h"

#include <functional>
#include <string>
#include <vector>

class THTMLReference;
class TType;

// What a dialog that asks for a new name runs on Ok with what it holds: false,
// once it has told the user why, keeps the dialog open with the name selected
// to be mended, so that nothing typed is lost. An empty check takes every Ok.
using TNameCheck = std::function<bool(const std::string& name)>;
using TOperatorCheck = std::function<bool(const EntryDialogs::TNewOperator& op)>;

struct TCompatContext;
struct TImportContext;
struct TTypesContext;
class IUndoSteps;
struct TFileReview;
struct TReviewPlace;

// What a dialog that asks for one item of a list offers: its caption and
// prompt, the items (code-page texts) and, for compatibility values, the
// value each item stands for, whose picture it shows.
struct TItemChoice {
    std::string Caption, Prompt;
    std::vector<std::string> Items;
    std::vector<int> CompatValues;
    int HelpContext = 0;
    // The item offered first; -1 for none.
    int Chosen = -1;
};

// The modal windows and dialogs that a window opens. A window never creates
// another one itself: it asks this interface, so that it can be tested with
// scripted answers and without the windows it opens. A window that opens a
// new kind of dialog adds its method here, to the Qt implementation
// (ui/QtWindows) and to the scripted one of the tests.
class IWindows {
public:
    virtual ~IWindows() = default;

    // The about box.
    virtual void About() = 0;

    // Asks for one line of text under `prompt` in a window captioned
    // `caption`, starting from `text`. True when the user pressed Ok and
    // `check` took the line, with `text` replaced by what was typed
    // (code-page text); false leaves `text` as it was.
    virtual bool InputLine(const std::string& prompt, const std::string& caption, std::string& text,
                           const TNameCheck& check) = 0;

    // The tag dialog: a new HTML tag's name (starting from `name`) and its
    // start/end-tag code (EntryDialogs::EndTagCode). True on an Ok whose name
    // `check` took, with both set; false leaves them alone.
    virtual bool AddTag(std::string& name, int& endTagCode, const TNameCheck& check) = 0;

    // The operator dialog, starting from `op` (its name and reference); the
    // folder list comes from the operators of `ref`. True on an Ok that
    // `check` took, with `op` holding what the user entered; false leaves it
    // alone.
    virtual bool AddOperator(const THTMLReference& ref, EntryDialogs::TNewOperator& op,
                             const TOperatorCheck& check) = 0;

    // Asks for one item of the choice's list. True on Ok, with `chosen` set
    // to the item's place in the list; false leaves it alone.
    virtual bool ChooseItem(const TItemChoice& choice, int& chosen) = 0;

    // The help window, showing a topic of the help (HelpContext::Contents for
    // the main window's contents).
    virtual void Help(int topic) = 0;
    // The what's-this mode over the active window: the next click on a
    // control or command shows its help topic as a pop-up, and nothing when
    // it has none.
    virtual void WhatsThis() = 0;

    // The compatibility editor, modal; true when it changed the compatibility
    // reference (its list, or the file it is kept in).
    virtual bool Compatibility(TCompatContext& context) = 0;

    // The import window, modal: reads the context's sources and shows the
    // plan of importing them; true when the user applied it (the changed
    // kinds are then marked modified, to be saved as usual).
    virtual bool Import(TImportContext& context) = 0;

    // The new-type wizard, modal; true when it created a type, with `name`
    // set to the new type's name.
    virtual bool NewType(TTypesContext& context, std::string& name) = 0;
    // The type editor for `type` itself (a name could stand for another type
    // of the same name in another letter case), modal; true when its Ok
    // rebuilt the type, which then no longer exists.
    virtual bool EditType(TTypesContext& context, TType& type) = 0;
    // The types list, modal, with the type named `selected` focused (its
    // group opened) when there is one of that name.
    virtual void ShowTypes(TTypesContext& context, const std::string& selected) = 0;
    // The review of the unsaved changes, modal; true when the user went to a
    // difference, with `chosen` set to its place.
    virtual bool ReviewChanges(const std::vector<TFileReview>& reviews, TReviewPlace& chosen) = 0;
};

class IMessages;
class IWindows;
struct TGlobals;
struct TSettings;

// What the type windows work on: the types of the globals (and the model,
// whose attributes name them), the types reference path of the settings,
// and the windows they open in turn (the types list opens the wizard and
// the editor).
struct TTypesContext {
    TGlobals& Globals;
    TSettings& Settings;
    IMessages& Messages;
    IWindows& Windows;
    // Where the changes to the types are recorded (the main window's
    // history); none without one.
    IUndoSteps* Steps = nullptr;
    // What the types list saves through.
    IFileSystem& FileSystem = RealFileSystem();
};
