#pragma once

#include <span>
#include <string>

namespace probe {

// convert SRC DST TEMPLATE [--texture-path P] [--game-path G]
//         [--vertex-colors N] [--no-tangent-space] [--no-reorder]
// Prints each log line as its type number, a tab and its text, then
// "result N". Returns 0 for success, 1 for any other result, 2 for bad
// arguments.
int Convert(std::span<const std::string> args);

} // namespace probe
