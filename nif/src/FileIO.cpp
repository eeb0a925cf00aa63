#include "FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>

#include "nif/NifError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace nif::detail {

namespace {

std::string Reason(int error)
{
    return error != 0 ? std::strerror(error) : "unknown error";
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

#ifdef _WIN32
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
#endif

// A rename replaces a read-only file on POSIX systems and under Wine; the
// file's read-only mark must hold there as it does on Windows.
bool IsReadOnlyFile(const std::string& path)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
           && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
           && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
#endif
}

bool MoveOver(const std::string& from, const std::string& to, std::string& reason)
{
#ifdef _WIN32
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = WindowsReason(GetLastError());
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    reason = Reason(errno);
    return false;
#endif
}

} // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    errno = 0;
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (raw == nullptr)
        throw NifError(path + ": cannot open the file: " + Reason(errno));
    std::unique_ptr<std::FILE, FileCloser> file(raw);

    std::vector<uint8_t> bytes;
    try {
        constexpr size_t kChunk = 1 << 20;
        for (;;) {
            const size_t used = bytes.size();
            bytes.resize(used + kChunk);
            const size_t got = std::fread(bytes.data() + used, 1, kChunk, file.get());
            bytes.resize(used + got);
            if (got < kChunk)
                break;
        }
    } catch (const std::bad_alloc&) {
        throw NifError(path + ": the file is too large to read");
    }
    if (std::ferror(file.get()))
        throw NifError(path + ": cannot read the file: " + Reason(errno));
    return bytes;
}

void WriteFileInOneStep(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (IsReadOnlyFile(path))
        throw NifError(path + ": cannot replace the file: it is read-only");

    std::random_device random;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    const std::string temp = path + suffix;

    errno = 0;
    std::FILE* raw = std::fopen(temp.c_str(), "wb");
    if (raw == nullptr)
        throw NifError(path + ": cannot create the file: " + Reason(errno));

    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    ok = std::fflush(raw) == 0 && ok;
    const int writeError = errno;
    ok = std::fclose(raw) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        throw NifError(path + ": cannot write the file: " + Reason(writeError ? writeError : errno));
    }

    std::string reason;
    if (!MoveOver(temp, path, reason)) {
        std::remove(temp.c_str());
        throw NifError(path + ": cannot replace the file: " + reason);
    }
}

} // namespace nif::detail
