/*
 * Pushes a wait cursor onto Qt's override stack and pops it again, so nested instances balance.
 */
#include "ui/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

TBusyCursor::TBusyCursor(bool active) : active_(active) {
    if (active_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}
