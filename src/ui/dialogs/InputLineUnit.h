#pragma once
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The one-line input: a prompt, one line of text, Ok and Cancel.
class TfrmInputLine : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputLine(QWidget* parent = nullptr);

    void SetPrompt(const std::string& prompt);
    void SetText(const std::string& text);
    // The line as code-page text. False, leaving `text` alone, when it holds
    // a character the code page lacks (Ok is disabled then).
    bool GetText(std::string& text) const;
    // Run on Ok: false keeps the dialog open with the name selected (the
    // check has told the user why).
    void SetOkCheck(std::function<bool()> check);
    void accept() override;

private:
    QLabel* lblPrompt = nullptr;
    QLineEdit* editLine = nullptr;
    QLabel* lblRefused = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    std::function<bool()> okCheck_;

    void editLineChange();
    void FitHeight();
};

// Asks for one line in a dialog over `parent`, captioned `caption`, under
// `prompt`, starting from `text` (all code-page text). On Ok `text` becomes
// what was typed and the answer is true; otherwise `text` stays as it was.
bool ShowInputLine(const std::string& prompt, const std::string& caption, std::string& text,
                   QWidget* parent = nullptr);
