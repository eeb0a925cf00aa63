#pragma once

#include <string>
#include <string_view>

// Writes bytes as the whole content of the file at path (a narrow path in the
// ANSI code page). The content goes to a temporary file beside the target,
// which then replaces the target in one step, so an existing file is only ever
// replaced by a complete new one.
// Returns false, leaving an existing file as it was, when the target cannot be
// opened for writing or the content could not be written in full.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);
