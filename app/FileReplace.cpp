#include "FileReplace.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

enum class WriteOutcome { NotOpened, Incomplete, Written };

WriteOutcome WriteAll(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return WriteOutcome::NotOpened;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? WriteOutcome::Written : WriteOutcome::Incomplete;
}

// Moves from onto to, replacing an existing file in one step.
bool MoveReplacing(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    // The C library's rename refuses an existing target on Windows.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return false;

    // An existing target must be writable; opening it for update neither
    // creates nor truncates it. A folder or a read-only file fails here.
    if (std::FILE* probe = std::fopen(path.c_str(), "r+b"))
        std::fclose(probe);
    else if (errno != ENOENT)
        return false;

    const std::string temporary = path + ".tmp";
    switch (WriteAll(temporary, bytes)) {
    case WriteOutcome::Written:
        if (MoveReplacing(temporary, path))
            return true;
        std::remove(temporary.c_str());
        break;
    case WriteOutcome::Incomplete:
        std::remove(temporary.c_str());
        return false;
    case WriteOutcome::NotOpened:
        break;
    }

    // No temporary file beside the target (e.g. the folder is not writable
    // while the file is) or the target could not be replaced: write in place.
    return WriteAll(path, bytes) == WriteOutcome::Written;
}
