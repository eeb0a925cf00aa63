#pragma once

// Files and folders as bytes, to compare a folder before and after a step.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace vantreltest {

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry below a folder with the content of each file.
inline std::map<std::filesystem::path, std::string> Snapshot(const std::filesystem::path& dir)
{
    std::map<std::filesystem::path, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        entries[entry.path()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "<dir>";
    return entries;
}

}  // namespace vantreltest
