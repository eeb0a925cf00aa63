#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/Properties.h"
#include "nif/Types.h"

namespace nif {

// Bethesda shader texture list.
class BSShaderTextureSet : public NiObject {
    NIF_DECLARE_TYPE(BSShaderTextureSet)
public:
    void Sync(NifStream& s) override;

    // `Textures`, copied.
    std::vector<std::string> GetTextures() const { return textures_; }
    void SetTextures(std::vector<std::string> textures) { textures_ = std::move(textures); }
    // Stores entry i, growing the list to i + 1 entries when it is shorter.
    void SetTexture(size_t i, std::string texture);

private:
    std::vector<std::string> textures_;
};

// Base of the Bethesda shader properties.
class BSShaderProperty : public NiShadeProperty {
    NIF_DECLARE_TYPE(BSShaderProperty)
public:
    void Sync(NifStream& s) override;

    // Fallout 3 and older Bethesda streams only.
    uint32_t shaderType = 1;
    uint32_t shaderFlags = 0x82000000;
    uint32_t shaderFlags2 = 1;
    float environmentMapScale = 1.0f;
};

// `Skyrim Shader Type` values. CamelCase on purpose: Windows headers
// define some ST_* names as macros.
namespace ShaderType {
inline constexpr uint32_t Default = 0;
inline constexpr uint32_t EnvironmentMap = 1;
inline constexpr uint32_t GlowShade = 2;
inline constexpr uint32_t Parallax = 3;
inline constexpr uint32_t FaceTint = 4;
inline constexpr uint32_t SkinTint = 5;
inline constexpr uint32_t HairTint = 6;
inline constexpr uint32_t ParallaxOcclusion = 7;
inline constexpr uint32_t MultitextureLandscape = 8;
inline constexpr uint32_t LodLandscape = 9;
inline constexpr uint32_t Snow = 10;
inline constexpr uint32_t MultilayerParallax = 11;
inline constexpr uint32_t TreeAnim = 12;
inline constexpr uint32_t LodObjects = 13;
inline constexpr uint32_t SparkleSnow = 14;
inline constexpr uint32_t LodObjectsHD = 15;
inline constexpr uint32_t EyeEnvmap = 16;
inline constexpr uint32_t Cloud = 17;
inline constexpr uint32_t LodLandscapeNoise = 18;
inline constexpr uint32_t MultitextureLandscapeLodBlend = 19;
inline constexpr uint32_t Dismemberment = 20;
} // namespace ShaderType

// `Shader Flags 2` bit that makes the shader use vertex colours.
inline constexpr uint32_t SLSF2_VERTEX_COLORS = 0x20;

// Skyrim's lighting shader. The fields after `lightingEffect2` are stored
// only for the shader type named beside them.
class BSLightingShaderProperty : public BSShaderProperty {
    NIF_DECLARE_TYPE(BSLightingShaderProperty)
public:
    void Sync(NifStream& s) override;

    uint32_t GetSkyrimShaderType() const { return skyrimShaderType; }
    void SetSkyrimShaderType(uint32_t value) { skyrimShaderType = value; }
    uint32_t GetShaderFlags1() const { return shaderFlags1; }
    void SetShaderFlags1(uint32_t value) { shaderFlags1 = value; }
    uint32_t GetShaderFlags2() const { return shaderFlags2; }
    void SetShaderFlags2(uint32_t value) { shaderFlags2 = value; }
    Ref<BSShaderTextureSet> GetTextureSet() const { return textureSet; }
    void SetTextureSet(Ref<BSShaderTextureSet> set) { textureSet = std::move(set); }

    // A new block with the material values of `tmpl` (every field of this
    // class but `textureSet`, the type-dependent ones included) and the base
    // part of a new block: shader type 0, no name, no extra data, no
    // controller. It has no texture set, so it shares no block with `tmpl`.
    static Ref<BSLightingShaderProperty> CopyMaterialOf(const BSLightingShaderProperty& tmpl);

    uint32_t skyrimShaderType = ShaderType::Default; // `Skyrim Shader Type`, stored before `Name`
    uint32_t shaderFlags1 = 0x82400301;
    uint32_t shaderFlags2 = 0x8021;
    TexCoord uvOffset;                      // `Texture Translation 1`
    TexCoord uvScale{1, 1};                 // `Texture Repeat`
    Ref<BSShaderTextureSet> textureSet;
    Color3 emissiveColor{0, 0, 0};
    float emissiveMultiple = 1.0f;          // `Emissive Saturation`
    uint32_t textureClampMode = 3;          // `Unknown Int 7`
    float alpha = 1.0f;
    float refractionStrength = 0;           // `Unknown Float 2`
    float glossiness = 80.0f;
    Color3 specularColor{1, 1, 1};
    float specularStrength = 1.0f;
    float lightingEffect1 = 0.3f;
    float lightingEffect2 = 2.0f;
    float environmentMapScale = 1.0f;       // ShaderType::EnvironmentMap (`Environment Map Strength`)
    Color3 skinTintColor{1, 1, 1};          // ShaderType::SkinTint
    Color3 hairTintColor{1, 1, 1};          // ShaderType::HairTint
    float maxPasses = 4.0f;                 // ShaderType::ParallaxOcclusion
    float scale = 1.0f;                     // ShaderType::ParallaxOcclusion
    float parallaxInnerLayerThickness = 5.0f;  // ShaderType::MultilayerParallax
    float parallaxRefractionScale = 0.25f;     // ShaderType::MultilayerParallax
    TexCoord parallaxInnerLayerTextureScale;   // ShaderType::MultilayerParallax
    float parallaxEnvmapStrength = 1.0f;       // ShaderType::MultilayerParallax
    Vector4 sparkleParameters;              // ShaderType::SparkleSnow
    float eyeCubemapScale = 1.3f;           // ShaderType::EyeEnvmap
    Vector3 leftEyeReflectionCenter;        // ShaderType::EyeEnvmap
    Vector3 rightEyeReflectionCenter;       // ShaderType::EyeEnvmap

protected:
    void SyncBeforeName(NifStream& s) override;
};

// Skyrim's effect shader.
class BSEffectShaderProperty : public BSShaderProperty {
    NIF_DECLARE_TYPE(BSEffectShaderProperty)
public:
    void Sync(NifStream& s) override;

    uint32_t shaderFlags1 = 0x80000000;
    uint32_t shaderFlags2 = 0x20;
    TexCoord uvOffset;
    TexCoord uvScale{1, 1};
    std::string sourceTexture;
    uint8_t textureClampMode = 3;
    uint8_t lightingInfluence = 255;
    uint8_t envMapMinLOD = 0;
    uint8_t unusedByte = 0;
    float falloffStartAngle = 1.0f;
    float falloffStopAngle = 1.0f;
    float falloffStartOpacity = 0;
    float falloffStopOpacity = 0;
    Color4 baseColor{1, 1, 1, 1};
    float baseColorScale = 1.0f;
    float softFalloffDepth = 100.0f;
    std::string greyscaleTexture;
};

} // namespace nif
