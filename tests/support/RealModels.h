#pragma once

// Whole conversions of the shared Morrowind models (GoogleTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/VantrelUtility.h"
#include "support/Checker.h"
#include "support/SharedFolder.h"
#include "support/TempDir.h"

namespace vantreltest {

// A test name for one of kRealModelTemplates: the part between "pynifly__" and ".nif".
inline std::string TemplateTestName(const testing::TestParamInfo<const char*>& info)
{
    const std::string name = info.param;
    return name.substr(9, name.size() - 13);
}

// Converts every Morrowind model with the Skyrim template `templateName`, each
// with a new `Engine`, and hands each file written to
// `check(engine, model file name, written file)`. A model that does not
// convert fails the test; the strict checker must accept every file written.
// Skips without the models, the template or the checker.
template <class Engine = Hespin::VantrelUtility, class Check>
void ConvertEveryMorrowindModel(const char* templateName, Check&& check)
{
    const std::filesystem::path templ = TestData("skyrim") / templateName;
    SKIP_WITHOUT_TESTDATA(TestData("morrowind"), templ);
    const std::vector<std::filesystem::path> sources = MorrowindModels();
    ASSERT_FALSE(sources.empty());

    TempDir out;
    std::vector<std::string> written;
    for (const std::filesystem::path& source : sources) {
        const std::string name = source.filename().string();
        Engine engine;
        engine.SetTexturePath("textures\\vantrel\\");
        engine.SetGamePath(out.Path().string());
        const std::string destination = out.File(name);
        const Hespin::ConvertResult result = engine.ConvertNif(source.string(), destination, templ.string());
        if (result != Hespin::ConvertResult::Success) {
            ADD_FAILURE() << name << ": result " << static_cast<int>(result) << ", " << engine.GetMessageLog().back();
            continue;
        }
        written.push_back(destination);
        check(engine, name, destination);
    }
    SKIP_WITHOUT_CHECKER();
    for (const std::string& failure : CheckerFailures(written, true))
        ADD_FAILURE() << failure;
}

}  // namespace vantreltest
