#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Oru::Parse {

/// A decimal whole number, blanks around it allowed; throws
/// std::invalid_argument for anything else and std::out_of_range beyond 32 bits.
int Int(std::string_view text);
/// A decimal number with '.' as its point, blanks around it allowed; throws
/// std::invalid_argument for anything else.
float Float(std::string_view text);
/// The pieces between separators (empty pieces included).
std::vector<std::string_view> Split(std::string_view text, char separator);

}  // namespace Oru::Parse
