#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/NiProperty.h"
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

// `Skyrim Shader Type` values.
enum BSLightingShaderType : uint32_t {
    ST_DEFAULT = 0,
    ST_ENVIRONMENT_MAP = 1,
    ST_GLOW_SHADE = 2,
    ST_PARALLAX = 3,
    ST_FACE_TINT = 4,
    ST_SKIN_TINT = 5,
    ST_HAIR_TINT = 6,
    ST_PARALLAX_OCC = 7,
    ST_MULTITEXTURE_LANDSCAPE = 8,
    ST_LOD_LANDSCAPE = 9,
    ST_SNOW = 10,
    ST_MULTILAYER_PARALLAX = 11,
    ST_TREE_ANIM = 12,
    ST_LOD_OBJECTS = 13,
    ST_SPARKLE_SNOW = 14,
    ST_LOD_OBJECTS_HD = 15,
    ST_EYE_ENVMAP = 16,
    ST_CLOUD = 17,
    ST_LOD_LANDSCAPE_NOISE = 18,
    ST_MULTITEXTURE_LANDSCAPE_LOD_BLEND = 19,
    ST_DISMEMBERMENT = 20,
};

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
    // class but `textureSet`) and the base part of a new block: shader type
    // 0, no name, no extra data, no controller, no texture set.
    static Ref<BSLightingShaderProperty> CopyMaterialOf(const BSLightingShaderProperty& tmpl);

    uint32_t skyrimShaderType = ST_DEFAULT; // `Skyrim Shader Type`, stored before `Name`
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
    float environmentMapScale = 1.0f;       // ST_ENVIRONMENT_MAP (`Environment Map Strength`)
    Color3 skinTintColor{1, 1, 1};          // ST_SKIN_TINT
    Color3 hairTintColor{1, 1, 1};          // ST_HAIR_TINT
    float maxPasses = 4.0f;                 // ST_PARALLAX_OCC
    float scale = 1.0f;                     // ST_PARALLAX_OCC
    float parallaxInnerLayerThickness = 5.0f;  // ST_MULTILAYER_PARALLAX
    float parallaxRefractionScale = 0.25f;     // ST_MULTILAYER_PARALLAX
    TexCoord parallaxInnerLayerTextureScale;   // ST_MULTILAYER_PARALLAX
    float parallaxEnvmapStrength = 1.0f;       // ST_MULTILAYER_PARALLAX
    Vector4 sparkleParameters;              // ST_SPARKLE_SNOW
    float eyeCubemapScale = 1.3f;           // ST_EYE_ENVMAP
    Vector3 leftEyeReflectionCenter;        // ST_EYE_ENVMAP
    Vector3 rightEyeReflectionCenter;       // ST_EYE_ENVMAP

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
