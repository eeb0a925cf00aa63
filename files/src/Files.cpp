#include "files/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
#include <climits>
#include <unistd.h>
#endif

namespace files {

namespace {

std::string Reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

// The reason for the last failed C library call.
std::string LastReason()
{
    return Reason(errno);
}

enum class Kind { Absent, File, ReadOnlyFile, Folder, Other };

// ---- What the systems do differently -----------------------------------------
// Existing: what is at a path. `links` counts the file's names; `native` keeps
//   what the new file must take over from the old one.
// kSeparators: the characters that end a folder name in a path.
// FollowLinks: the path with every symbolic link followed to what it names
//   (which may be missing); empty, with `why` set, on a loop.
// Inspect: read-only means the file's own mark. A rename replaces such a file
//   on POSIX systems and under Wine; the mark must hold there as on Windows.
// WhyNotWritable: empty when the existing file opens for writing; the test
//   neither creates nor empties it.
// CreateNewFile: -1 with errno set (EEXIST when the name is taken). Made
//   private when it is to replace a file, until it takes that file's rights.
// OpenExisting: the existing file for writing, not truncated; -1 with errno.
// WriteSome: bytes written, or -1 with errno set.
// SizeOf, SetLength, Reserve, Flush, Close: each empty when done, else why.
//   SetLength leaves the write position where it was. Reserve makes room for
//   `size` bytes, growing the file to it.
// TakeOver: gives the new file the old one's permissions, owner and group.
// MoveOver: renames from onto to, replacing an existing file in one step.
// FlushFolder: makes a rename in the folder last.
// OpensForReading: a file that opens for reading now; either separator.

#ifdef _WIN32

struct Existing {
    Kind kind = Kind::Absent;
    unsigned long links = 0;
    DWORD native = 0;  // attributes
};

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

// The path that an existing file is opened by in the end, symbolic links
// followed; a missing file's path as it is.
std::string FollowLinks(const std::string& path, std::string&)
{
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return path;
    std::string final(MAX_PATH, '\0');
    DWORD length = GetFinalPathNameByHandleA(file, final.data(), static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length);
        length = GetFinalPathNameByHandleA(file, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= final.size())
        return path;
    final.resize(length);
    return final;
}

unsigned long LinkCount(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return known ? info.nNumberOfLinks : 1;
}

Existing Inspect(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return {Kind::Folder};
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return {Kind::ReadOnlyFile};
    return {Kind::File, LinkCount(path), attributes};
}

// Empty when the existing file opens with this access and sharing, else why.
std::string WhyNotOpens(const std::string& path, DWORD access, DWORD share)
{
    const HANDLE file = CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return WindowsReason(GetLastError());
    CloseHandle(file);
    return {};
}

std::string WhyNotWritable(const std::string& path)
{
    return WhyNotOpens(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

int CreateNewFile(const std::string& path, const Existing&)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int OpenExisting(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

long WriteSome(int file, std::string_view bytes)
{
    return _write(file, bytes.data(), static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30)));
}

std::string SizeOf(int file, uint64_t& size)
{
    const __int64 length = _filelengthi64(file);
    if (length < 0)
        return LastReason();
    size = static_cast<uint64_t>(length);
    return {};
}

std::string SetLength(int file, uint64_t size)
{
    const __int64 position = _telli64(file);
    if (position < 0 || _lseeki64(file, static_cast<__int64>(size), SEEK_SET) < 0)
        return LastReason();
    const bool set = SetEndOfFile(reinterpret_cast<HANDLE>(_get_osfhandle(file)));
    const DWORD error = GetLastError();
    _lseeki64(file, position, SEEK_SET);
    return set ? std::string() : WindowsReason(error);
}

// NTFS allocates what a file grows by.
std::string Reserve(int file, uint64_t size)
{
    return SetLength(file, size);
}

std::string Flush(int file)
{
    return _commit(file) == 0 ? std::string() : LastReason();
}

std::string Close(int file)
{
    return _close(file) == 0 ? std::string() : LastReason();
}

// ReplaceFile keeps the replaced file's security, and on Windows its
// attributes; Wine keeps neither, so the attributes are set here too.
std::string TakeOver(int file, const Existing& replaced)
{
    const DWORD kept =
        replaced.native & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept == 0)
        return {};
    FILE_BASIC_INFO info{};  // times of 0 stay as they are
    info.FileAttributes = kept | FILE_ATTRIBUTE_ARCHIVE;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info))
        return WindowsReason(GetLastError());
    return {};
}

// Whether the file may be replaced now: not while another program holds it
// open, whatever it shares. (Wine's ReplaceFile leaves a file of its own
// behind when it finds that out itself, and replaces a file held open that
// lets others delete it.)
std::string WhyNotReplaceable(const std::string& path)
{
    return WhyNotOpens(path, DELETE, 0);
}

std::string MoveOver(const std::string& from, const std::string& to, const Existing& existing)
{
    if (existing.kind == Kind::Absent)
        return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? std::string()
                   : WindowsReason(GetLastError());
    if (std::string why = WhyNotReplaceable(to); !why.empty())
        return why;
    return ReplaceFileA(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
               ? std::string()
               : WindowsReason(GetLastError());
}

// MoveFileEx writes through, and NTFS logs the rename of ReplaceFile.
std::string FlushFolder(const std::string&)
{
    return {};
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

struct Existing {
    Kind kind = Kind::Absent;
    unsigned long links = 0;
    struct stat native {};
};

const char* const kSeparators = "/";

std::string FolderOf(const std::string& path);

// As many links as the system follows in one path.
constexpr int kLinkHops = 40;

std::string FollowLinks(std::string path, std::string& why)
{
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        ssize_t length;
        while ((length = readlink(path.c_str(), target.data(), target.size())) == static_cast<ssize_t>(target.size()))
            target.resize(target.size() * 2);
        if (length < 0) {
            why = LastReason();
            return {};
        }
        target.resize(static_cast<size_t>(length));
        path = target.starts_with('/') ? target : FolderOf(path) + target;
    }
    why = Reason(ELOOP);
    return {};
}

Existing Inspect(const std::string& path)
{
    Existing existing;
    if (stat(path.c_str(), &existing.native) != 0)
        return existing;
    const mode_t mode = existing.native.st_mode;
    if (S_ISDIR(mode))
        existing.kind = Kind::Folder;
    else if (!S_ISREG(mode))
        existing.kind = Kind::Other;
    else
        existing.kind = (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? Kind::ReadOnlyFile : Kind::File;
    existing.links = existing.native.st_nlink;
    return existing;
}

int OpenExisting(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CLOEXEC);
}

std::string WhyNotWritable(const std::string& path)
{
    const int file = OpenExisting(path);
    if (file < 0)
        return LastReason();
    close(file);
    return {};
}

int CreateNewFile(const std::string& path, const Existing& replaced)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaced.kind == Kind::Absent ? 0666 : 0600);
}

long WriteSome(int file, std::string_view bytes)
{
    ssize_t written;
    do
        written = write(file, bytes.data(), bytes.size());
    while (written < 0 && errno == EINTR);
    return static_cast<long>(written);
}

std::string SizeOf(int file, uint64_t& size)
{
    struct stat info;
    if (fstat(file, &info) != 0)
        return LastReason();
    size = static_cast<uint64_t>(info.st_size);
    return {};
}

std::string SetLength(int file, uint64_t size)
{
    return ftruncate(file, static_cast<off_t>(size)) == 0 ? std::string() : LastReason();
}

std::string Reserve(int file, uint64_t size)
{
    const int error = posix_fallocate(file, 0, static_cast<off_t>(size));
    // Where the file system cannot reserve, growing is all there is.
    if (error == EINVAL || error == EOPNOTSUPP)
        return SetLength(file, size);
    return error == 0 ? std::string() : Reason(error);
}

std::string Flush(int file)
{
    return fsync(file) == 0 ? std::string() : LastReason();
}

std::string Close(int file)
{
    return close(file) == 0 ? std::string() : LastReason();
}

std::string TakeOver(int file, const Existing& replaced)
{
    if (replaced.kind == Kind::Absent)
        return {};
    const struct stat& old = replaced.native;
    // Owner and group where the process may set them; the group alone where
    // only that is allowed. Before the mode: a change of owner clears set-id bits.
    if (fchown(file, old.st_uid, old.st_gid) != 0)
        (void)!fchown(file, static_cast<uid_t>(-1), old.st_gid);
    return fchmod(file, old.st_mode & 07777) == 0 ? std::string() : LastReason();
}

std::string MoveOver(const std::string& from, const std::string& to, const Existing&)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::string() : LastReason();
}

std::string FlushFolder(const std::string& folder)
{
    // A folder that cannot be opened cannot be flushed either.
    const int handle = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return {};
    // Some file systems cannot flush a folder (EINVAL); their renames last as they are.
    const std::string why = fsync(handle) != 0 && errno != EINVAL ? LastReason() : std::string();
    close(handle);
    return why;
}

bool OpensForReading(std::string path)
{
    // Texture paths separate folders with backslashes, this system with '/'.
    std::replace(path.begin(), path.end(), '\\', '/');
    // Only a regular file: a pipe would wait for a writer.
    const Kind kind = Inspect(path).kind;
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

// The names tests give in place of random ones.
std::function<std::string()> gTemporaryNames;

// How many names the temporary file may try before giving up.
constexpr int kNameAttempts = 100;

std::string WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        errno = 0;
        const long written = WriteSome(file, bytes);
        if (written <= 0)
            return Reason(written == 0 ? ENOSPC : errno);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

// Writes into an open file from its start, grown first to a longer length so
// that a file system without room refuses before a byte is overwritten.
std::string WriteOver(int file, std::string_view bytes)
{
    uint64_t size = 0;
    if (std::string why = SizeOf(file, size); !why.empty())
        return why;
    if (bytes.size() > size) {
        if (std::string why = Reserve(file, bytes.size()); !why.empty()) {
            SetLength(file, size);
            return why;
        }
    }
    if (std::string why = WriteAll(file, bytes); !why.empty())
        return why;
    if (std::string why = SetLength(file, bytes.size()); !why.empty())
        return why;
    return Flush(file);
}

// Writes into the file itself; see the header for when.
Outcome WriteInPlace(const std::string& path, std::string_view bytes)
{
    const int file = OpenExisting(path);
    if (file < 0)
        return {"cannot write the file: " + LastReason()};
    std::string why = WriteOver(file, bytes);
    if (std::string closed = Close(file); why.empty())
        why = closed;
    if (!why.empty())
        return {"cannot write the file: " + why};
    return {};
}

// Writes a new file beside `path` and renames it over `path`; writes in place
// when no such file can be made beside an existing one.
Outcome WriteBeside(const std::string& path, std::string_view bytes, const Existing& existing)
{
    const std::string folder = FolderOf(path);
    std::string temporary;
    int file = -1;
    int createError = 0;
    for (int attempt = 0; attempt < kNameAttempts && file < 0; ++attempt) {
        temporary = folder + (gTemporaryNames ? gTemporaryNames() : RandomName());
        errno = 0;
        file = CreateNewFile(temporary, existing);
        createError = errno;
        if (file < 0 && createError != EEXIST)
            break;
    }
    if (file < 0) {
        if (existing.kind == Kind::File)
            return WriteInPlace(path, bytes);
        return {"cannot create the file: " + Reason(createError)};
    }

    // The flush comes last, so that it covers the permissions too.
    std::string problem;
    if (std::string why = WriteAll(file, bytes); !why.empty())
        problem = "cannot write the file: " + why;
    else if (std::string why = TakeOver(file, existing); !why.empty())
        problem = "cannot give the new file the old one's permissions: " + why;
    else if (std::string why = Flush(file); !why.empty())
        problem = "cannot write the file: " + why;
    if (std::string why = Close(file); problem.empty() && !why.empty())
        problem = "cannot write the file: " + why;
    if (problem.empty())
        if (std::string why = MoveOver(temporary, path, existing); !why.empty())
            problem = "cannot replace the file: " + why;
    if (!problem.empty()) {
        std::remove(temporary.c_str());
        return {problem};
    }
    if (std::string why = FlushFolder(folder); !why.empty())
        return {"the file was replaced, but its folder cannot be flushed: " + why};
    return {};
}

} // namespace

ScopedTemporaryNames::ScopedTemporaryNames(std::function<std::string()> next)
{
    gTemporaryNames = std::move(next);
}

ScopedTemporaryNames::~ScopedTemporaryNames()
{
    gTemporaryNames = nullptr;
}

Outcome ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return {"cannot create the file: the path is empty"};
    std::string why;
    const std::string file = FollowLinks(path, why);
    if (!why.empty())
        return {"cannot replace the file: " + why};
    const Existing existing = Inspect(file);
    switch (existing.kind) {
    case Kind::Absent:
        break;
    case Kind::File:
        if (why = WhyNotWritable(file); !why.empty())
            return {"cannot replace the file: " + why};
        break;
    case Kind::ReadOnlyFile:
        return {"cannot replace the file: it is read-only"};
    case Kind::Folder:
        return {"cannot replace the file: it is a folder"};
    case Kind::Other:
        return {"cannot replace the file: it is not a regular file"};
    }
    // Other names of the file must see the new bytes too.
    if (existing.kind == Kind::File && existing.links > 1)
        return WriteInPlace(file, bytes);
    return WriteBeside(file, bytes, existing);
}

bool IsReadableFile(std::string path)
{
    return OpensForReading(std::move(path));
}

} // namespace files
