/*
 * Searches Qt's circular focus chain once, starting after the area.
 */
#include "ui/Focus.h"

#include <QWidget>

void FocusFirstField(QWidget* area) {
    if (!area)
        return;
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        // The chain runs through the whole window, so widgets outside the area turn up too.
        if (area->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            w->isEnabled() && w->isVisibleTo(area) && !w->focusProxy()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
