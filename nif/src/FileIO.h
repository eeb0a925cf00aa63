#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nif::detail {

// The whole file; throws NifError naming the path.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Writes `bytes` to a temporary file beside `path`, then puts it in place of
// `path` in one step. On failure `path` is untouched and the temporary file
// is removed; throws NifError naming the path.
void WriteFileInOneStep(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace nif::detail
