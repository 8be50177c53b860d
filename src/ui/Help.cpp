/*
 * Ties help topics to widgets through the numeric "helpContext" property. F1 in a dialog takes the
 * number HelpContextOf finds for the focused control and hands it to the windows interface, and
 * THelpWindow::ShowTopic turns such a number into a file and anchor. InstallWhatsThis works ahead
 * of time instead, copying topic texts onto widgets and actions before what's-this mode asks for
 * them.
 */
#include "ui/Help.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/qt/QtText.h"
#include "shell/HelpTopics.h"
#include "shell/Windows.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

// Keeps only a reference to the topics, so they must outlive the window.
THelpWindow::THelpWindow(std::string folder, const THelpTopics& topics, QWidget* parent)
    : QDialog(parent, Qt::Window), folder_(std::move(folder)), topics_(topics) {
    setObjectName("frmHelp");
    setWindowTitle(ToQString(Texts::HelpCaption));
    // Closing destroys the window, so a pointer kept elsewhere must notice the deletion.
    setAttribute(Qt::WA_DeleteOnClose);

    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName("txtHelp");
    txtHelp->setSearchPaths({PathToQString(folder_)});
    txtHelp->setOpenExternalLinks(true);

    auto* btnContents = new QPushButton(ToQString(Texts::HelpContentsButton), this);
    btnContents->setObjectName("btnContents");
    auto* btnBack = new QPushButton(ToQString(Texts::HelpBackButton), this);
    btnBack->setObjectName("btnBack");
    // Nothing to go back to yet; backwardAvailable switches the button from here on.
    btnBack->setEnabled(false);
    auto* btnClose = new QPushButton(ToQString(Texts::HelpClose), this);
    btnClose->setObjectName("btnClose");
    connect(btnContents, &QPushButton::clicked, this,
            [this] { ShowTopic(HelpContext::MainContents); });
    connect(btnBack, &QPushButton::clicked, txtHelp, &QTextBrowser::backward);
    connect(txtHelp, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnContents);
    buttons->addWidget(btnBack);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtHelp, 1);
    resize(560, 620);
}

void THelpWindow::ShowTopic(int topic) {
    // Checked first, because without topics even the fallback to the contents would have no file.
    if (topics_.Empty()) {
        txtHelp->setPlainText(
            ToQString(Format(Texts::HelpMissing, {CodePage::ShownPath(folder_)})));
        return;
    }
    if (!topics_.Has(topic))
        topic = HelpContext::MainContents;
    // A relative file name is resolved through the search path set in the constructor. Topic 190
    // in index.html gives index.html#190.
    QUrl url(PathToQString(topics_.FileOf(topic)));
    url.setFragment(QString::number(topic));
    txtHelp->setSource(url);
}

QString THelpWindow::Shown() const {
    return txtHelp->source().toString();
}

int HelpContextOf(const QWidget* widget) {
    // The climb ends at the first window, since a dialog's parent widget belongs to another window
    // whose context would be wrong here.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (int context = w->property("helpContext").toInt())
            return context;
    return 0;
}

void InstallWhatsThis(QObject* window, const THelpTopics& topics) {
    auto textOf = [&topics](const QObject* object) {
        const int context = object->property("helpContext").toInt();
        // The empty string also wipes a text left by an earlier run when the context has since
        // been removed.
        return context ? QString::fromStdString(topics.Text(context)) : QString();
    };
    QList<QObject*> objects = window->findChildren<QObject*>();
    // findChildren returns descendants only, so the window itself is added.
    objects.prepend(window);
    for (QObject* object : objects) {
        // The help files are UTF-8, not code-page text.
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            // A tool-bar button stands for its command, whose context it
            // does not carry itself; what's-this asks the button, not the
            // command.
            const QObject* carrier = widget;
            if (const auto* button = qobject_cast<QToolButton*>(widget);
                button && button->defaultAction() && !widget->property("helpContext").toInt())
                carrier = button->defaultAction();
            widget->setWhatsThis(textOf(carrier));
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            action->setWhatsThis(textOf(action));
        }
    }
}

void InstallDialogHelp(QDialog* dialog, IWindows& windows) {
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    QObject::connect(help, &QShortcut::activated, dialog, [dialog, &windows] {
        // With no focused control the pointer is null, the result is 0 and the contents open.
        const int context = HelpContextOf(dialog->focusWidget());
        windows.Help(context ? context : HelpContext::MainContents);
    });
    auto* whatsThis = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), dialog);
    QObject::connect(whatsThis, &QShortcut::activated, dialog, [&windows] { windows.WhatsThis(); });
}
