#include "EngineTestSupport.h"
#include "engine/ShaderCopy.h"

namespace enginetest {
namespace {

using nif::BSLightingShaderProperty;

// The material copy itself is the library's and tested there; the engine's
// copy differs from it only in the parallax-occlusion pair.
TEST(ShaderCopy, IsTheMaterialCopyWithoutTheParallaxOcclusionPair)
{
    nif::Ref<BSLightingShaderProperty> tmpl = nif::Make<BSLightingShaderProperty>();
    tmpl->SetSkyrimShaderType(nif::ShaderType::ParallaxOcclusion);
    tmpl->SetShaderFlags2(0x21);
    tmpl->uvScale = {2.0f, 3.0f};
    tmpl->glossiness = 40.0f;
    tmpl->maxPasses = 8.0f;
    tmpl->scale = 2.0f;
    tmpl->SetTextureSet(nif::Make<nif::BSShaderTextureSet>());

    nif::Ref<BSLightingShaderProperty> copy = Hespin::CopyTemplateShader(*tmpl);

    EXPECT_EQ(copy->maxPasses, 0.0f);
    EXPECT_EQ(copy->scale, 0.0f);
    nif::Ref<BSLightingShaderProperty> expected = BSLightingShaderProperty::CopyMaterialOf(*tmpl);
    expected->maxPasses = 0.0f;
    expected->scale = 0.0f;
    for (const nif::Ref<BSLightingShaderProperty>& shader : {copy, expected})
        shader->SetSkyrimShaderType(nif::ShaderType::ParallaxOcclusion);
    EXPECT_EQ(nif::WriteNifTree(copy, nif::SkyrimInfo()), nif::WriteNifTree(expected, nif::SkyrimInfo()));
    // The template keeps its own pair.
    EXPECT_EQ(tmpl->maxPasses, 8.0f);
    EXPECT_EQ(tmpl->scale, 2.0f);
}

}  // namespace
}  // namespace enginetest
