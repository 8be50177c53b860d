#pragma once
#include "shell/Windows.h"

#include <QPointer>
#include <memory>
#include <string>

class QDialog;
class QWidget;
class THelpTopics;
class THelpWindow;

// The real windows. Each opens over the window that is active when it is
// asked for, which is the window that asks.
class TQtWindows : public IWindows {
public:
    // The help is read from `helpFolder` (ending with the separator) when it
    // is first needed; by default the folder "help" beside the program.
    explicit TQtWindows(std::string helpFolder = {});
    ~TQtWindows() override;

    void About() override;
    bool InputLine(const std::string& prompt, const std::string& caption, std::string& text,
                   const TNameCheck& check) override;
    bool AddTag(std::string& name, int& endTagCode, const TNameCheck& check) override;
    bool AddOperator(const THTMLReference& ref, EntryDialogs::TNewOperator& op,
                     const TOperatorCheck& check) override;
    bool ChooseItem(const TItemChoice& choice, int& chosen) override;
    void Help(int topic) override;
    void WhatsThis() override;
    bool Compatibility(TCompatContext& context) override;
    bool Import(TImportContext& context) override;
    bool NewType(TTypesContext& context, std::string& name) override;
    bool EditType(TTypesContext& context, TType& type) override;
    void ShowTypes(TTypesContext& context, const std::string& selected) override;
    bool ReviewChanges(const std::vector<TFileReview>& reviews, TReviewPlace& chosen) override;

    // The topics of the help folder.
    const THelpTopics& Topics();
    // The help window while it is open.
    THelpWindow* HelpWindow() const;

private:
    QWidget* Owner() const;
    // What every dialog opened here gets: what's-this texts, F1 and Shift+F1.
    void PrepareDialog(QDialog& dialog);

    std::string helpFolder_;
    std::unique_ptr<THelpTopics> topics_;
    QPointer<THelpWindow> help_;
};
