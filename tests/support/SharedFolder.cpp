/*
 * Finds paths inside the shared folder whose location is fixed at build time. It reports why a
 * test must skip as a reason string, which is empty when the test can run, and lists the Morrowind
 * models.
 */
#include "support/SharedFolder.h"

#include <algorithm>
#include <cstdlib>

namespace vantreltest {

namespace fs = std::filesystem;

fs::path SharedDir()
{
    return VANTREL_SHARED_DIR;
}

fs::path TestData(const std::string& sub)
{
    const fs::path testData = SharedDir() / "testdata";
    // An empty sub gives testdata itself.
    return sub.empty() ? testData : testData / sub;
}

fs::path CheckerScript()
{
    return SharedDir() / "tools" / "nifxml.py";
}

std::string MissingTestData(const std::vector<fs::path>& needed)
{
    // This check comes before the per-path checks, so a missing folder yields a single reason.
    if (!fs::is_directory(TestData()))
        return "no test data at " + TestData().string();
    for (const fs::path& path : needed)
        if (!fs::exists(path))
            return path.string() + " not found";
    return {};
}

std::string MissingChecker()
{
#ifdef _WIN32
    return "the NIF checker does not run from a Windows program";
#else
    if (!fs::exists(CheckerScript()))
        return "no NIF checker at " + CheckerScript().string();
    // Runs an empty Python program; a nonzero exit status means no usable python3 was found.
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0)
        return "python3 is needed for the NIF checker";
    return {};
#endif
}

std::vector<fs::path> MorrowindModels()
{
    std::vector<fs::path> models;
    // Only the folder's top level is listed, and the extension must be exactly ".nif".
    for (const fs::directory_entry& entry : fs::directory_iterator(TestData("morrowind")))
        if (entry.path().extension() == ".nif")
            models.push_back(entry.path());
    // Sorting makes the order the same on every run, because the directory iterator promises no
    // order.
    std::sort(models.begin(), models.end());
    return models;
}

}  // namespace vantreltest
