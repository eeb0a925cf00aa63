/*
 * Reads a whole file into memory in growing chunks, and writes one by handing the bytes to
 * files::ReplaceFileContents; every failure becomes a NifError that names the path.
 */
#include "FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "files/Files.h"
#include "nif/NifError.h"

namespace nif::detail {

namespace {

std::string Reason(int error)
{
    // An errno of 0 means the C library gave no reason.
    return error != 0 ? std::strerror(error) : "unknown error";
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    // Cleared so that a failure reports the errno set by this call.
    errno = 0;
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (raw == nullptr)
        throw NifError(path + ": cannot open the file: " + Reason(errno));
    // The unique_ptr closes the file on every exit, including the throws below.
    std::unique_ptr<std::FILE, FileCloser> file(raw);

    std::vector<uint8_t> bytes;
    try {
        // The buffer grows 1 MiB at a time and shrinks back to what fread returned; a short read
        // ends the loop, so a 2.5 MiB file takes three reads.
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
    // A short read means either the end of the file or an error; ferror tells the two apart.
    if (std::ferror(file.get()))
        throw NifError(path + ": cannot read the file: " + Reason(errno));
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const files::Outcome outcome =
        files::ReplaceFileContents(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!outcome)
        throw NifError(path + ": " + outcome.problem);
}

} // namespace nif::detail
