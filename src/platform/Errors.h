#pragma once
#include <stdexcept>
#include <string>

// The silent abort: every structural reading failure throws it. It carries no
// text because the load operations put their own message around it.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Any other failure that has a text for the user.
class EError : public std::runtime_error {
public:
    explicit EError(const std::string& text) : std::runtime_error(text) {}
};
