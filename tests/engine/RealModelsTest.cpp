#include "EngineTestSupport.h"

namespace enginetest {
namespace {

TEST(RealModels, EveryMorrowindModelConvertsToAFileTheCheckerAccepts)
{
    const fs::path templ = TestData() / "skyrim" / "pynifly__noblecrate01.nif";
    if (const std::string missing = MissingForRealModels(templ); !missing.empty())
        GTEST_SKIP() << missing;
    const std::vector<fs::path> sources = MorrowindModels();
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
    if (const std::string missing = MissingChecker(); !missing.empty())
        GTEST_SKIP() << missing;
    for (const std::string& failure : CheckerFailures(written))
        ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace enginetest
