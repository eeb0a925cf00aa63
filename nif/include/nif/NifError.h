#pragma once

#include <stdexcept>
#include <string>

namespace nif {

// Every error the library reports. The message names the file and, where it
// applies, the block index and type and what is wrong.
class NifError : public std::runtime_error {
public:
    explicit NifError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace nif
