#pragma once
// Helpers for the tests of the small dialogs: controls by name, and acting in
// a dialog that runs modally.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

template <class T> T* Control(const QWidget& dialog, const char* name) {
    auto* control = dialog.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Types `text` into `widget` key by key, characters beyond ASCII included
// (QTest::keyClicks takes ASCII only).
inline void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Runs `user` in the modal dialog that `open` shows, as soon as it is shown.
// The user must close the dialog.
template <class TOpen> auto WhileModal(std::function<void(QDialog&)> user, TOpen open) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Close whatever came up, so that a failure never hangs the run.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                    d->reject();
            return;
        }
        ran = true;
        user(*dialog);
    });
    auto result = open();
    EXPECT_TRUE(ran) << "no modal dialog was shown";
    return result;
}

// The controls Tab goes through from `first`, by object name (a control's
// inner editor, such as that of a combo box, by its control's name).
inline QStringList TabOrder(QDialog& dialog, QWidget* first, int count) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    first->setFocus(Qt::TabFocusReason);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QWidget* focus = QApplication::focusWidget();
        while (focus && focus->objectName().isEmpty())
            focus = focus->parentWidget();
        names << (focus ? focus->objectName() : QString("<none>"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}
