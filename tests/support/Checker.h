#pragma once

// Runs the independent NIF checker of the shared folder.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/SharedFolder.h"

namespace vantreltest {

// The checker's FAIL lines for the files, and a line of its own when some
// file got no verdict. Its warnings (block types or enum values that the
// file's version does not have, weak links that point nowhere) count only
// when `strict`.
template <class Path>
std::vector<std::string> CheckerFailures(const std::vector<Path>& files, bool strict = false)
{
    const std::string checker = CheckerScript().string();
    std::vector<std::string> failures;
    constexpr size_t kBatch = 50;  // keeps the command line short
    for (size_t begin = 0; begin < files.size(); begin += kBatch) {
        const size_t end = std::min(files.size(), begin + kBatch);
        std::string command = "python3 '" + checker + "'" + (strict ? " --strict" : "") + " check";
        for (size_t i = begin; i < end; ++i)
            command += " '" + std::filesystem::path(files[i]).string() + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
        if (!pipe)
            return {"cannot run the checker"};
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get()))
            output.append(buffer, n);
        size_t verdicts = 0;
        for (size_t start = 0; start < output.size();) {
            size_t stop = output.find('\n', start);
            if (stop == std::string::npos)
                stop = output.size();
            const std::string line = output.substr(start, stop - start);
            if (line.starts_with("OK ")) {
                ++verdicts;
            } else if (line.starts_with("FAIL")) {
                ++verdicts;
                failures.push_back(line);
            }
            start = stop + 1;
        }
        if (verdicts != end - begin)
            failures.push_back("the checker gave no verdict on some files: " + output);
    }
    return failures;
}

}  // namespace vantreltest
