#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nif::detail {

// The whole file; throws NifError naming the path.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Makes `bytes` the whole content of `path`, by the rules of
// files::ReplaceFileContents; throws NifError naming the path and the problem.
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace nif::detail
