#include "files/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace files {

namespace {

std::string Reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

enum class Kind { Absent, File, ReadOnlyFile, Folder, Other };

// ---- What the systems do differently -----------------------------------------
// kSeparators: the characters that end a folder name in a path.
// KindOf: read-only means the file's own mark. A rename replaces such a file
//   on POSIX systems and under Wine; the mark must hold there as on Windows.
// WhyNotWritable: empty when the existing file opens for writing; the test
//   neither creates nor empties it.
// CreateNewFile: -1 with errno set (EEXIST when the name is taken).
// WriteSome: bytes written, or -1 with errno set.
// MoveOver: renames from onto to, replacing an existing file in one step.
// OpensForReading: a file that opens for reading now; either separator.

#ifdef _WIN32

const char* const kSeparators = "\\/:";

std::string WindowsReason(DWORD error)
{
    char text[512];
    DWORD size = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                sizeof text, nullptr);
    while (size > 0 && (text[size - 1] == '\n' || text[size - 1] == '\r' || text[size - 1] == ' '))
        --size;
    const std::string code = "Windows error " + std::to_string(error);
    return size > 0 ? std::string(text, size) + " (" + code + ")" : code;
}

Kind KindOf(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Kind::Absent;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Kind::Folder;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? Kind::ReadOnlyFile : Kind::File;
}

std::string WhyNotWritable(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return WindowsReason(GetLastError());
    CloseHandle(file);
    return {};
}

int CreateNewFile(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long WriteSome(int file, std::string_view bytes)
{
    return _write(file, bytes.data(), static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30)));
}

bool CloseFile(int file)
{
    return _close(file) == 0;
}

bool MoveOver(const std::string& from, const std::string& to, std::string& reason)
{
    // The C library's rename refuses an existing target here.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = WindowsReason(GetLastError());
    return false;
}

bool OpensForReading(std::string path)
{
    // Deny-none sharing: a file that others hold open still counts. A folder
    // does not open.
    std::FILE* file = _fsopen(path.c_str(), "r", _SH_DENYNO);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

#else

const char* const kSeparators = "/";

Kind KindOf(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return Kind::Absent;
    if (S_ISDIR(info.st_mode))
        return Kind::Folder;
    if (!S_ISREG(info.st_mode))
        return Kind::Other;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? Kind::ReadOnlyFile : Kind::File;
}

std::string WhyNotWritable(const std::string& path)
{
    const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return Reason(errno);
    close(file);
    return {};
}

int CreateNewFile(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long WriteSome(int file, std::string_view bytes)
{
    ssize_t written;
    do
        written = write(file, bytes.data(), bytes.size());
    while (written < 0 && errno == EINTR);
    return static_cast<long>(written);
}

bool CloseFile(int file)
{
    return close(file) == 0;
}

bool MoveOver(const std::string& from, const std::string& to, std::string& reason)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = Reason(errno);
    return false;
}

bool OpensForReading(std::string path)
{
    // Texture paths separate folders with backslashes, this system with '/'.
    std::replace(path.begin(), path.end(), '\\', '/');
    // Only a regular file: a pipe would wait for a writer.
    const Kind kind = KindOf(path);
    if (kind != Kind::File && kind != Kind::ReadOnlyFile)
        return false;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    close(file);
    return true;
}

#endif

// ---- The same on every system -------------------------------------------------

// The folder part of path with its separator; empty for a bare file name.
std::string FolderOf(const std::string& path)
{
    const size_t end = path.find_last_of(kSeparators);
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

// A short name, so that a destination near the path length limit still has
// room for it beside itself.
std::string RandomName()
{
    std::random_device random;
    char name[16];
    std::snprintf(name, sizeof name, "%08x.tmp", static_cast<unsigned>(random()));
    return name;
}

// How many names the temporary file may try before giving up.
constexpr int kNameAttempts = 100;

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const long written = WriteSome(file, bytes);
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

Outcome ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    return ReplaceFileContents(path, bytes, RandomName);
}

Outcome ReplaceFileContents(const std::string& path, std::string_view bytes,
                            const std::function<std::string()>& nextName)
{
    if (path.empty())
        return {"cannot create the file: the path is empty"};
    switch (KindOf(path)) {
    case Kind::Absent:
        break;
    case Kind::File:
        if (std::string why = WhyNotWritable(path); !why.empty())
            return {"cannot replace the file: " + why};
        break;
    case Kind::ReadOnlyFile:
        return {"cannot replace the file: it is read-only"};
    case Kind::Folder:
        return {"cannot replace the file: it is a folder"};
    case Kind::Other:
        return {"cannot replace the file: it is not a regular file"};
    }

    const std::string folder = FolderOf(path);
    std::string temporary;
    int file = -1;
    int createError = 0;
    for (int attempt = 0; attempt < kNameAttempts && file < 0; ++attempt) {
        temporary = folder + nextName();
        errno = 0;
        file = CreateNewFile(temporary);
        createError = errno;
        if (file < 0 && createError != EEXIST)
            break;
    }
    if (file < 0)
        return {"cannot create the file: " + Reason(createError)};

    errno = 0;
    bool written = WriteAll(file, bytes);
    const int writeError = errno;
    written = CloseFile(file) && written;
    if (!written) {
        const int error = writeError != 0 ? writeError : errno;
        std::remove(temporary.c_str());
        return {"cannot write the file: " + Reason(error)};
    }

    std::string reason;
    if (!MoveOver(temporary, path, reason)) {
        std::remove(temporary.c_str());
        return {"cannot replace the file: " + reason};
    }
    return {};
}

bool IsReadableFile(std::string path)
{
    return OpensForReading(std::move(path));
}

} // namespace files
