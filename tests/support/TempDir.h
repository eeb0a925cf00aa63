#pragma once

// A scratch folder for the native and Windows suites.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace vantreltest {

inline int ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    return getpid();
#endif
}

// A fresh folder below the temporary folder, removed with the object.
class TempDir {
public:
    TempDir()
    {
        static std::atomic<unsigned> counter{0};
        // The process id keeps runs of several checkouts at once apart.
        path_ = std::filesystem::temp_directory_path()
                / ("vantrel-scratch-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ignored;
        // A test may have taken the owner's rights to the folder away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path in the system's own string type (wide on Windows).
    const std::filesystem::path::string_type& Native() const { return path_.native(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The path of a file in the folder (not made).
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Makes a folder, or an empty file, below this one, with the folders above it.
    void MakeFolder(const std::filesystem::path& relative) const
    {
        std::filesystem::create_directories(path_ / relative);
    }
    void MakeFile(const std::filesystem::path& relative) const
    {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary);
    }

private:
    std::filesystem::path path_;
};

}  // namespace vantreltest
