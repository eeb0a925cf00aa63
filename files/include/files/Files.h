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

// Makes `bytes` the whole content of the file at `path` in one step: they go
// to a new temporary file beside it, which is then renamed over `path`.
// - An existing `path` must be a plain file that this program may write: a
//   folder, a pipe or device, a file marked read-only (even where the system
//   would let a rename replace it) or one that cannot be opened for writing is
//   refused.
// - The temporary file is created exclusively under a short random name, so
//   it never overwrites another file and leaves room for long destinations.
// - Nothing is ever written in place. When any step fails, the temporary file
//   is removed and `path` is left as it was (or absent, if it was absent).
Outcome ReplaceFileContents(const std::string& path, std::string_view bytes);

// As above, with the names to try for the temporary file drawn from
// `nextName` (file names without a folder) instead of at random.
Outcome ReplaceFileContents(const std::string& path, std::string_view bytes,
                            const std::function<std::string()>& nextName);

// True when `path` is a file (not a folder) that can be opened for reading
// now, also while another program holds it open and lets others read it.
// '\\' separates folders on every system, as in the game's texture paths.
bool IsReadableFile(std::string path);

} // namespace files
