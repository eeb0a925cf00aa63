#include "EngineTestSupport.h"
#include "support/RealModels.h"

namespace enginetest {
namespace {

class RealModels : public testing::TestWithParam<const char*> {};

// Strict: the checker also refuses block types and enum values that Skyrim
// files do not have.
TEST_P(RealModels, EveryMorrowindModelConvertsToAFileTheStrictCheckerAccepts)
{
    vantreltest::ConvertEveryMorrowindModel(GetParam(), [](auto&&...) {});
}

INSTANTIATE_TEST_SUITE_P(SkyrimTemplates, RealModels, testing::ValuesIn(vantreltest::kRealModelTemplates),
                         vantreltest::TemplateTestName);

}  // namespace
}  // namespace enginetest
