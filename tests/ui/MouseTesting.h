#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

// A double click as the system delivers it: press, release, double click,
// release (QTest's own leaves out what an item view needs to see).
inline void DoubleClick(QWidget* viewport, const QPoint& at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QApplication::processEvents();
}
