#pragma once
#include "shell/Windows.h"

// The real windows. Each opens over the window that is active when it is
// asked for, which is the window that asks.
class TQtWindows : public IWindows {
public:
    void About() override;
    bool Compatibility(TCompatContext& context) override;
};
