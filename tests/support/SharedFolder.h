#pragma once

// The shared folder beside the repository (the VANTREL_SHARED_DIR cache
// variable): real models made by others in testdata/, the NIF checker in
// tools/. Tests that need them skip without them.
#include <filesystem>
#include <string>
#include <vector>

namespace vantreltest {

std::filesystem::path SharedDir();
// testdata/ of the shared folder, or a folder below it.
std::filesystem::path TestData(const std::string& sub = {});
std::filesystem::path CheckerScript();

// Why tests over the shared models cannot run: no test data folder, or one of
// `needed` (a folder or file below it) missing. Empty when they can.
std::string MissingTestData(const std::vector<std::filesystem::path>& needed = {});
// Why the checker cannot run here; empty when it can.
std::string MissingChecker();

// The Morrowind models, sorted by name.
std::vector<std::filesystem::path> MorrowindModels();
// Skyrim templates of the shared models that real-model tests convert with.
inline constexpr const char* kRealModelTemplates[] = {"pynifly__noblecrate01.nif", "pynifly__dockstepsdownend01.nif",
                                                      "pynifly__noblechest01.nif"};

// Opens the message of every skip for want of the shared folder; ./test
// (scripts/real-model-skips) counts the skips by it.
inline constexpr char kSharedFolderSkip[] = "needs the shared folder: ";

}  // namespace vantreltest

// Skips the test when `reason` is not empty.
#define VANTREL_SKIP_FOR(reason)                                                                       \
    do {                                                                                               \
        if (const std::string vantrelSkipReason = (reason); !vantrelSkipReason.empty())                \
            GTEST_SKIP() << ::vantreltest::kSharedFolderSkip << vantrelSkipReason;                     \
    } while (0)

// Skips the test without the test data folder or any of the paths given.
#define SKIP_WITHOUT_TESTDATA(...) VANTREL_SKIP_FOR(::vantreltest::MissingTestData({__VA_ARGS__}))

#ifdef _WIN32
// The checker is a Linux program that a Windows test program cannot start:
// a limit of the platform, not a missing shared folder.
#define SKIP_WITHOUT_CHECKER() GTEST_SKIP() << "the NIF checker does not run from a Windows program"
#else
#define SKIP_WITHOUT_CHECKER() VANTREL_SKIP_FOR(::vantreltest::MissingChecker())
#endif
