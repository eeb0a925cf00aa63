#pragma once

// The file operations whose rules differ between Windows and other systems,
// for the NIF library, the engine and the settings file. Paths are narrow; on
// Windows they are in the ANSI code page.
#include <functional>
#include <string>
#include <string_view>

namespace files {

// Empty when the operation was done; otherwise what went wrong, as a phrase
// such as "cannot replace the file: it is read-only".
struct Outcome {
    std::string problem;

    explicit operator bool() const { return problem.empty(); }
};

// Makes `bytes` the whole content of the file at `path`, flushed to the disk
// before it reports success.
// - Refused before anything is written: an empty path, a folder, a pipe or
//   device, a file marked read-only (even where the system would let a rename
//   replace it), and an existing file that cannot be opened for writing.
// - A symbolic link at `path` stays a link: the file it names (made when it is
//   missing) takes the bytes. On Windows a link that names no file is
//   replaced by the new file.
// - Renamed into place: the bytes go to a new temporary file beside the file,
//   created exclusively under a short random name (never overwriting another
//   file, leaving room for long destinations), flushed, given the old file's
//   permission bits and, where the process may set them, its owner and group
//   (Windows: its attributes and security, by ReplaceFile), and renamed over
//   it; the folder is then flushed. On a failure before the rename the
//   temporary file is removed and the file is left as it was.
// - Written in place where renaming would lose something or cannot be done: a
//   file with other hard links (every name must see the new bytes), and an
//   existing file beside which no temporary file can be made (the folder
//   refuses new files). The file is opened without truncating, first grown to
//   the new length when that is longer (so that a full disk refuses before a
//   byte is overwritten), written whole, cut to the length and flushed. A
//   failure part way is reported with its reason and can leave the file
//   partly written.
Outcome ReplaceFileContents(const std::string& path, std::string_view bytes);

// For tests: while an object lives, the temporary file is tried under the
// names that `next` gives (file names without a folder) instead of random
// ones. A test that gives only names already taken reaches the case of a
// folder that refuses new files. Objects must not overlap.
class ScopedTemporaryNames {
public:
    explicit ScopedTemporaryNames(std::function<std::string()> next);
    ~ScopedTemporaryNames();
    ScopedTemporaryNames(const ScopedTemporaryNames&) = delete;
    ScopedTemporaryNames& operator=(const ScopedTemporaryNames&) = delete;
};

// True when `path` is a file (not a folder) that can be opened for reading
// now, also while another program holds it open and lets others read it.
// '\\' separates folders on every system, as in the game's texture paths.
bool IsReadableFile(std::string path);

} // namespace files
