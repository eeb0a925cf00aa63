#include "EngineTestSupport.h"
#include "engine/ShaderCopy.h"

namespace enginetest {
namespace {

using nif::BSLightingShaderProperty;

// Material values that differ from those of a new block.
void SetMaterial(BSLightingShaderProperty& shader)
{
    shader.SetShaderFlags1(0x82400305);
    shader.SetShaderFlags2(0x21);
    shader.uvOffset = {0.25f, 0.5f};
    shader.uvScale = {2.0f, 3.0f};
    shader.emissiveColor = {0.1f, 0.2f, 0.3f};
    shader.emissiveMultiple = 1.5f;
    shader.textureClampMode = 1;
    shader.alpha = 0.75f;
    shader.refractionStrength = 0.125f;
    shader.glossiness = 80.0f;
    shader.specularColor = {0.4f, 0.5f, 0.6f};
    shader.specularStrength = 2.5f;
    shader.lightingEffect1 = 0.7f;
    shader.lightingEffect2 = 3.5f;
    shader.environmentMapScale = 0.5f;
    shader.eyeCubemapScale = 2.0f;
    shader.leftEyeReflectionCenter = {1, 2, 3};
}

std::vector<uint8_t> Bytes(const nif::Ref<BSLightingShaderProperty>& shader)
{
    return nif::WriteNifTree(shader, nif::SkyrimInfo());
}

TEST(ShaderCopy, OfAPlainTemplateEqualsItInTheFile)
{
    nif::Ref<BSLightingShaderProperty> tmpl = nif::Make<BSLightingShaderProperty>();
    SetMaterial(*tmpl);
    const std::vector<uint8_t> expected = Bytes(tmpl);
    tmpl->SetTextureSet(nif::Make<nif::BSShaderTextureSet>());

    nif::Ref<BSLightingShaderProperty> copy = Hespin::CopyTemplateShader(*tmpl);

    EXPECT_FALSE(copy->GetTextureSet());
    EXPECT_EQ(Bytes(copy), expected);
}

TEST(ShaderCopy, TakesNothingOfTheTemplatesBasePart)
{
    nif::Ref<BSLightingShaderProperty> tmpl = nif::Make<BSLightingShaderProperty>();
    SetMaterial(*tmpl);
    tmpl->SetSkyrimShaderType(nif::ShaderType::EnvironmentMap);
    tmpl->SetName("TemplateShader");
    tmpl->AddExtraData(StringExtra("extra"));
    tmpl->SetController(nif::Make<nif::NiTimeController>());
    tmpl->SetTextureSet(nif::Make<nif::BSShaderTextureSet>());

    nif::Ref<BSLightingShaderProperty> copy = Hespin::CopyTemplateShader(*tmpl);

    EXPECT_EQ(copy->GetSkyrimShaderType(), 0u);
    EXPECT_EQ(copy->GetName(), "");
    EXPECT_TRUE(copy->GetExtraDataList().empty());
    EXPECT_FALSE(copy->GetExtraData());
    EXPECT_FALSE(copy->GetController());
    EXPECT_FALSE(copy->GetTextureSet());
    // Type-dependent values come along but a type-0 block does not store them.
    EXPECT_EQ(copy->environmentMapScale, 0.5f);
    EXPECT_EQ(copy->eyeCubemapScale, 2.0f);
    nif::Ref<BSLightingShaderProperty> plain = nif::Make<BSLightingShaderProperty>();
    SetMaterial(*plain);
    EXPECT_EQ(Bytes(copy), Bytes(plain));
    // The template is read, not changed.
    EXPECT_EQ(tmpl->GetName(), "TemplateShader");
    EXPECT_TRUE(tmpl->GetTextureSet());
}

TEST(ShaderCopy, CopiesAreIndependentBlocks)
{
    nif::Ref<BSLightingShaderProperty> tmpl = nif::Make<BSLightingShaderProperty>();
    SetMaterial(*tmpl);
    nif::Ref<BSLightingShaderProperty> first = Hespin::CopyTemplateShader(*tmpl);
    nif::Ref<BSLightingShaderProperty> second = Hespin::CopyTemplateShader(*tmpl);
    ASSERT_NE(first, second);
    ASSERT_NE(first, tmpl);

    first->SetShaderFlags2(first->GetShaderFlags2() & ~nif::SLSF2_VERTEX_COLORS);
    first->uvScale = {9.0f, 9.0f};

    EXPECT_EQ(second->GetShaderFlags2(), 0x21u);
    EXPECT_EQ(tmpl->GetShaderFlags2(), 0x21u);
    EXPECT_EQ(second->uvScale.u, 2.0f);
    EXPECT_EQ(tmpl->uvScale.u, 2.0f);
}

}  // namespace
}  // namespace enginetest
