#pragma once
#include "shell/ReviewChanges.h"
#include "shell/Windows.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Stands in for the windows a window opens. Each expected window is queued
// with what the user does in it; opening a window other than the next one
// expected, or leaving an expected one unopened, fails the test.
class TScriptedWindows : public IWindows {
public:
    // `user` acts in the window (it may set what the window hands back) and
    // tells whether the window was accepted; without it the window is
    // accepted as it opened.
    using TUser = std::function<bool()>;

    ~TScriptedWindows() override;
    TScriptedWindows& Expect(std::string window, TUser user = {});
    // The windows opened so far, in order.
    const std::vector<std::string>& Opened() const { return opened_; }

    // What the dialog being opened was given; the user changes these to what
    // the dialog hands back when accepted.
    struct TInputLine {
        std::string prompt, caption, text;
    } Input;
    struct TAddTag {
        std::string name;
        int endTagCode = 0;
    } Tag;
    struct TAddOperator {
        const THTMLReference* ref = nullptr;
        EntryDialogs::TNewOperator op;
    } Operator;
    // The type windows: the name the wizard hands back when accepted (the
    // user's actions create the type), the type the editor was opened for
    // (its name, and the type itself), and the type the list was to focus.
    struct TTypeWindow {
        std::string name;
        TType* type = nullptr;
    } Type;
    // What the last type window was given, for the user's actions in it.
    TTypesContext* TypesContext = nullptr;
    // What the last review of the changes was given, and the place the user
    // goes to from it (when the user's actions accept it).
    std::vector<TFileReview> Reviews;
    TReviewPlace ReviewChosen;
    // The key the last compatibility editor was to focus, and what it was
    // given, for the user's actions in it.
    std::string CompatKey;
    TCompatContext* CompatContext = nullptr;
    // The sources the last import window was to read.
    std::vector<std::string> ImportSources;
    // What the last choice of an item offered; the user sets ChosenItem to
    // the item chosen (it starts as the choice's Chosen).
    TItemChoice Choice;
    int ChosenItem = -1;
    // The topic of the last help window.
    int HelpTopic = 0;

    void About() override { Open("About"); }
    // A dialog whose check refuses its Ok stays open: the user's next
    // actions in it are those of the next window expected, which must be
    // the same dialog, and they start from what the user left in it.
    bool InputLine(const std::string& prompt, const std::string& caption, std::string& text,
                   const TNameCheck& check) override;
    bool AddTag(std::string& name, int& endTagCode, const TNameCheck& check) override;
    bool AddOperator(const THTMLReference& ref, EntryDialogs::TNewOperator& op,
                     const TOperatorCheck& check) override;
    bool ChooseItem(const TItemChoice& choice, int& chosen) override;
    void Help(int topic) override;
    void WhatsThis() override { Open("WhatsThis"); }
    // The user's actions tell whether the compatibility reference changed.
    bool Compatibility(TCompatContext& context) override;
    // The user's actions tell whether the import was applied.
    bool Import(TImportContext& context) override;
    bool NewType(TTypesContext& context, std::string& name) override;
    bool EditType(TTypesContext& context, TType& type) override;
    // The type the list is to show focused.
    void ShowTypes(TTypesContext& context, const std::string& selected) override {
        Type = {selected};
        TypesContext = &context;
        Open("ShowTypes");
    }

    bool ReviewChanges(const std::vector<TFileReview>& reviews, TReviewPlace& chosen) override;

private:
    struct TExpected {
        std::string window;
        TUser user;
    };
    bool Open(const std::string& window);
    // The user's next actions in a window already open.
    bool Act(const std::string& window);
    // Opens a dialog and runs its check on every Ok, as long as the user
    // presses Ok.
    bool OpenChecked(const std::string& window, const std::function<bool()>& check);
    std::deque<TExpected> expected_;
    std::vector<std::string> opened_;
};
