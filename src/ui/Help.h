#pragma once
#include <QDialog>

#include <string>

class QObject;
class QTextBrowser;
class QWidget;
class IWindows;
class THelpTopics;

// The help window: the help files of a folder in a browser, opened at a
// topic. It is not modal, so that it can stay open beside the window it
// explains.
class THelpWindow : public QDialog {
    Q_OBJECT
public:
    THelpWindow(std::string folder, const THelpTopics& topics, QWidget* parent = nullptr);
    // Shows the topic's file scrolled to the topic; an unknown topic shows the
    // contents.
    void ShowTopic(int topic);
    // The file and anchor shown, "index.html#190".
    QString Shown() const;

private:
    std::string folder_;
    const THelpTopics& topics_;
    QTextBrowser* txtHelp = nullptr;
};

// The help context a click or F1 on `widget` asks for: the widget's own
// "helpContext", else that of the nearest parent in the same window that has
// one; 0 when none has.
int HelpContextOf(const QWidget* widget);

// Gives every widget and command of `window` (itself included) that carries a
// non-zero "helpContext" with a topic the topic's text as its what's-this
// text; the others get none, so that they show nothing. A tool-bar button
// without a context of its own shows that of its command. Run it again after
// help contexts have changed; the what's-this command of a window does.
void InstallWhatsThis(QObject* window, const THelpTopics& topics);

// F1 in `dialog` opens the help at the topic of the focused control (the
// contents when it has none); Shift+F1 enters the what's-this mode.
void InstallDialogHelp(QDialog* dialog, IWindows& windows);
