/*
 * Reads and writes shader blocks through NifStream, where one Sync both loads and stores a block
 * by visiting its fields in file order, calling the parent's Sync first so base fields come first.
 * Which fields are present depends on the stream's Version and BSVersion. BSLightingShaderProperty
 * is split in two: SyncBeforeName handles skyrimShaderType, and Sync later chooses its
 * type-specific tail from that value, so SyncBeforeName has to run first. CopyMaterialOf builds a
 * fresh property from a template, and SetTexture grows the texture list as needed.
 */
#include "nif/BSShaders.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"

namespace nif {

// Each macro pairs a class with the parent whose Sync it chains to, as the Sync bodies below show.
NIF_DEFINE_BLOCK(BSShaderTextureSet, NiObject)
NIF_DEFINE_BLOCK(BSShaderProperty, NiShadeProperty)
NIF_DEFINE_BLOCK(BSLightingShaderProperty, BSShaderProperty)
NIF_DEFINE_BLOCK(BSEffectShaderProperty, BSShaderProperty)

void BSShaderTextureSet::Sync(NifStream& s)
{
    NiObject::Sync(s);
    // The texture list is a uint32 count followed by that many sized strings, with 4 passed as the
    // per-element size bound.
    s.SyncCounted<uint32_t>(textures_, 4, "Textures", [](NifStream& st, std::string& t) { st.SyncSizedString(t); });
}

void BSShaderTextureSet::SetTexture(size_t i, std::string texture)
{
    // Grows the list so index i exists, filling any gap with empty strings: size 2 with i 5
    // resizes to 6, leaving slots 2 to 4 empty.
    if (textures_.size() <= i)
        textures_.resize(i + 1);
    textures_[i] = std::move(texture);
}

void BSShaderProperty::Sync(NifStream& s)
{
    NiShadeProperty::Sync(s);
    // Only files at or below BS_FO3 carry these four fields; later files skip them here.
    if (s.BSVersion() <= BS_FO3) {
        s.Sync(shaderType);
        s.Sync(shaderFlags);
        s.Sync(shaderFlags2);
        s.Sync(environmentMapScale);
    }
}

void BSLightingShaderProperty::SyncBeforeName(NifStream& s)
{
    if (s.Version() == V20_2_0_7 && s.BSVersion() >= BS_SKYRIM && s.BSVersion() <= BS_FO4_DEV)
        s.Sync(skyrimShaderType);
}

void BSLightingShaderProperty::Sync(NifStream& s)
{
    BSShaderProperty::Sync(s);
    const uint32_t bs = s.BSVersion();
    if (bs < BS_FO4) {
        s.Sync(shaderFlags1);
        s.Sync(shaderFlags2);
    }
    s.Sync(uvOffset);
    s.Sync(uvScale);
    s.Sync(textureSet);
    s.Sync(emissiveColor);
    s.Sync(emissiveMultiple);
    s.Sync(textureClampMode);
    s.Sync(alpha);
    s.Sync(refractionStrength);
    if (bs < BS_FO4)
        s.Sync(glossiness);
    s.Sync(specularColor);
    s.Sync(specularStrength);
    if (bs < BS_FO4) {
        s.Sync(lightingEffect1);
        s.Sync(lightingEffect2);
    }
    // The tail depends on skyrimShaderType, so a mismatched type syncs a different set of fields;
    // types not listed here have no tail.
    switch (skyrimShaderType) {
    case ShaderType::EnvironmentMap:
        s.Sync(environmentMapScale);
        break;
    case ShaderType::SkinTint:
        s.Sync(skinTintColor);
        break;
    case ShaderType::HairTint:
        s.Sync(hairTintColor);
        break;
    case ShaderType::ParallaxOcclusion:
        s.Sync(maxPasses);
        s.Sync(scale);
        break;
    case ShaderType::MultilayerParallax:
        s.Sync(parallaxInnerLayerThickness);
        s.Sync(parallaxRefractionScale);
        s.Sync(parallaxInnerLayerTextureScale);
        s.Sync(parallaxEnvmapStrength);
        break;
    case ShaderType::SparkleSnow:
        s.Sync(sparkleParameters);
        break;
    case ShaderType::EyeEnvmap:
        s.Sync(eyeCubemapScale);
        s.Sync(leftEyeReflectionCenter);
        s.Sync(rightEyeReflectionCenter);
        break;
    default:
        break;
    }
}

// Only the fields listed are copied; others, such as textureSet, keep whatever Make gave the new
// object.
Ref<BSLightingShaderProperty> BSLightingShaderProperty::CopyMaterialOf(const BSLightingShaderProperty& tmpl)
{
    Ref<BSLightingShaderProperty> copy = Make<BSLightingShaderProperty>();
    BSLightingShaderProperty& c = *copy;
    c.shaderFlags1 = tmpl.shaderFlags1;
    c.shaderFlags2 = tmpl.shaderFlags2;
    c.uvOffset = tmpl.uvOffset;
    c.uvScale = tmpl.uvScale;
    c.emissiveColor = tmpl.emissiveColor;
    c.emissiveMultiple = tmpl.emissiveMultiple;
    c.textureClampMode = tmpl.textureClampMode;
    c.alpha = tmpl.alpha;
    c.refractionStrength = tmpl.refractionStrength;
    c.glossiness = tmpl.glossiness;
    c.specularColor = tmpl.specularColor;
    c.specularStrength = tmpl.specularStrength;
    c.lightingEffect1 = tmpl.lightingEffect1;
    c.lightingEffect2 = tmpl.lightingEffect2;
    c.environmentMapScale = tmpl.environmentMapScale;
    c.skinTintColor = tmpl.skinTintColor;
    c.hairTintColor = tmpl.hairTintColor;
    c.maxPasses = tmpl.maxPasses;
    c.scale = tmpl.scale;
    c.parallaxInnerLayerThickness = tmpl.parallaxInnerLayerThickness;
    c.parallaxRefractionScale = tmpl.parallaxRefractionScale;
    c.parallaxInnerLayerTextureScale = tmpl.parallaxInnerLayerTextureScale;
    c.parallaxEnvmapStrength = tmpl.parallaxEnvmapStrength;
    c.sparkleParameters = tmpl.sparkleParameters;
    c.eyeCubemapScale = tmpl.eyeCubemapScale;
    c.leftEyeReflectionCenter = tmpl.leftEyeReflectionCenter;
    c.rightEyeReflectionCenter = tmpl.rightEyeReflectionCenter;
    return copy;
}

void BSEffectShaderProperty::Sync(NifStream& s)
{
    BSShaderProperty::Sync(s);
    if (s.BSVersion() < BS_FO4) {
        s.Sync(shaderFlags1);
        s.Sync(shaderFlags2);
    }
    s.Sync(uvOffset);
    s.Sync(uvScale);
    s.SyncSizedString(sourceTexture);
    s.Sync(textureClampMode);
    s.Sync(lightingInfluence);
    s.Sync(envMapMinLOD);
    s.Sync(unusedByte);
    s.Sync(falloffStartAngle);
    s.Sync(falloffStopAngle);
    s.Sync(falloffStartOpacity);
    s.Sync(falloffStopOpacity);
    s.Sync(baseColor);
    s.Sync(baseColorScale);
    s.Sync(softFalloffDepth);
    s.SyncSizedString(greyscaleTexture);
}

} // namespace nif
