#include <algorithm>
#include <cstdio>
#include <memory>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

const fs::path kTestData = fs::path(VANTREL_SHARED_DIR) / "testdata";

#ifndef _WIN32
// Runs the independent checker over the files; returns its FAIL lines.
std::vector<std::string> CheckerFailures(const std::vector<std::string>& files)
{
    std::vector<std::string> failures;
    const std::string checker = (fs::path(VANTREL_SHARED_DIR) / "tools" / "nifxml.py").string();
    for (size_t begin = 0; begin < files.size(); begin += 50) {
        std::string command = "python3 '" + checker + "' check";
        for (size_t i = begin; i < std::min(files.size(), begin + 50); ++i)
            command += " '" + files[i] + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
        if (!pipe)
            return {"cannot run " + command};
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get()))
            output.append(buffer, n);
        size_t verdicts = 0;
        for (size_t start = 0, end; start < output.size(); start = end + 1) {
            end = output.find('\n', start);
            if (end == std::string::npos)
                end = output.size();
            const std::string line = output.substr(start, end - start);
            if (line.starts_with("OK "))
                ++verdicts;
            else if (line.starts_with("FAIL ") && ++verdicts)
                failures.push_back(line);
        }
        if (verdicts < std::min(files.size(), begin + 50) - begin)
            failures.push_back("the checker gave no verdict for some files: " + output);
    }
    return failures;
}
#endif

TEST(RealModels, EveryMorrowindModelConvertsToAFileTheCheckerAccepts)
{
    const fs::path models = kTestData / "morrowind";
    const fs::path templ = kTestData / "skyrim" / "pynifly__noblecrate01.nif";
    if (!fs::is_directory(models) || !fs::exists(templ))
        GTEST_SKIP() << "no test models at " << kTestData;

    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(models))
        if (entry.path().extension() == ".nif")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    ASSERT_FALSE(sources.empty());

    TempDir out;
    std::vector<std::string> written;
    for (const fs::path& source : sources) {
        Hespin::VantrelUtility engine;
        engine.SetTexturePath("textures\\vantrel\\");
        engine.SetGamePath(out.Path().string());
        const std::string destination = out.File(source.filename().string());
        const Hespin::ConvertResult result = engine.ConvertNif(source.string(), destination, templ.string());
        if (result == Hespin::ConvertResult::Success)
            written.push_back(destination);
        else
            ADD_FAILURE() << source.filename().string() << ": result " << static_cast<int>(result) << ", "
                          << engine.GetMessageLog().back();
    }
#ifdef _WIN32
    GTEST_SKIP() << "the NIF checker does not run from a Windows program";
#else
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is needed for the checker";
    for (const std::string& failure : CheckerFailures(written))
        ADD_FAILURE() << failure;
#endif
}

}  // namespace
}  // namespace enginetest
