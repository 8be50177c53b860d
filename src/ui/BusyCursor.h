#pragma once

// The busy mouse cursor for as long as it lives, put back however the work
// ends: a command that fails with an error must not leave the application
// looking busy. An inactive one changes nothing, for commands that are busy
// only in some cases.
class TBusyCursor {
public:
    explicit TBusyCursor(bool active = true);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    bool active_;
};
