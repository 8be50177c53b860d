#pragma once

class QWidget;

// Gives the focus to the first control in `area`, in Tab order, that Tab
// would stop at: enabled and not hidden within `area`. Works before the
// window is shown; the control then has the focus once the window is
// active. Nothing when `area` holds no such control.
void FocusFirstField(QWidget* area);
