#include "EngineTestSupport.h"

namespace enginetest {
namespace {

class RealModels : public testing::TestWithParam<const char*> {};

// Strict: the checker also refuses block types and enum values that Skyrim
// files do not have.
TEST_P(RealModels, EveryMorrowindModelConvertsToAFileTheStrictCheckerAccepts)
{
    const fs::path templ = TestData() / "skyrim" / GetParam();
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
    for (const std::string& failure : CheckerFailures(written, true))
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(SkyrimTemplates, RealModels, testing::ValuesIn(kRealModelTemplates), TemplateTestName);

}  // namespace
}  // namespace enginetest
