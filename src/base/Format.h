#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Fills each "%s" of a text of the table with the next value, in order. A
// "%s" beyond the values stays as it is, so a text with a missing value
// still shows where it belongs rather than vanishing.
std::string Format(std::string_view format, std::initializer_list<std::string_view> values);
