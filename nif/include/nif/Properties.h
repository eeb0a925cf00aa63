#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "nif/Scene.h"
#include "nif/Types.h"

namespace nif {

class NiSourceTexture;

// Base of the rendering properties.
class NiProperty : public NiObjectNET {
    NIF_DECLARE_TYPE(NiProperty)
};

// Transparency.
class NiAlphaProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiAlphaProperty)
public:
    void Sync(NifStream& s) override;

    uint16_t GetFlags() const { return flags; }
    void SetFlags(uint16_t value) { flags = value; }
    uint8_t GetTestThreshold() const { return threshold; }
    void SetTestThreshold(uint8_t value) { threshold = value; }

    uint16_t flags = 4844;
    uint8_t threshold = 128;
};

// Surface colours.
class NiMaterialProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiMaterialProperty)
public:
    void Sync(NifStream& s) override;

    uint16_t flags = 0;                    // 3.0 to 10.0.1.2
    Color3 ambientColor{1, 1, 1};          // before Fallout 3
    Color3 diffuseColor{1, 1, 1};
    Color3 specularColor{1, 1, 1};
    Color3 emissiveColor{0, 0, 0};
    float glossiness = 10.0f;
    float alpha = 1.0f;
    float emissiveMult = 1.0f;             // Bethesda stream above 21
};

// Flat or smooth shading; base of the Bethesda shader properties.
class NiShadeProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiShadeProperty)
public:
    void Sync(NifStream& s) override;

    uint16_t flags = 1; // before Skyrim
};

// `TexDesc`: one texture slot of a texturing property.
struct TexDesc {
    static constexpr size_t kMinFileSize = 4;

    Ref<NiSourceTexture> source;
    uint32_t clampMode = 3;   // WRAP_S_WRAP_T; up to 20.0.0.5
    uint32_t filterMode = 2;  // FILTER_TRILERP; up to 20.0.0.5
    uint16_t flags = 0;       // `TexturingMapFlags`, 20.1.0.3 and later
    uint16_t maxAnisotropy = 0; // 20.5.0.4 and later
    uint32_t uvSet = 0;       // up to 20.0.0.5
    int16_t ps2L = 0;         // up to 10.4.0.1
    int16_t ps2K = -75;
    uint16_t unknownShort1 = 0; // up to 4.1.0.12
    bool hasTextureTransform = false; // 10.1.0.0 and later
    TexCoord translation;
    TexCoord scale{1, 1};
    float rotation = 0;
    uint32_t transformMethod = 0;
    TexCoord center;

    void Sync(NifStream& s);
};

// `ShaderTexDesc`: a shader map of a texturing property.
struct ShaderTexDesc {
    static constexpr size_t kMinFileSize = 1;

    bool hasMap = false;
    TexDesc map;
    uint32_t mapId = 0;

    void Sync(NifStream& s);
};

// Which textures a fragment uses.
class NiTexturingProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiTexturingProperty)
public:
    // Texture slots, in `TexType` order.
    enum Slot : int {
        BASE_MAP = 0,
        DARK_MAP = 1,
        DETAIL_MAP = 2,
        GLOSS_MAP = 3,
        GLOW_MAP = 4,
        BUMP_MAP = 5,
        NORMAL_MAP = 6,
        PARALLAX_MAP = 7,
        DECAL_0_MAP = 8,
        DECAL_1_MAP = 9,
        DECAL_2_MAP = 10,
        DECAL_3_MAP = 11,
        SLOT_COUNT = 12,
    };

    void Sync(NifStream& s) override;

    // The description of slot `index` (0 = base), whether or not the slot is
    // in use; a default description for an index outside the slots.
    TexDesc GetTexture(int index) const;
    void SetTexture(int index, const TexDesc& texture);
    bool HasTexture(int index) const;
    void SetHasTexture(int index, bool has);
    // `Texture Count`.
    uint32_t GetTextureCount() const { return textureCount; }

    uint16_t flags = 0;         // up to 10.0.1.2, and `TexturingFlags` from 20.1.0.2
    uint32_t applyMode = 2;     // APPLY_MODULATE; 3.3.0.13 to 20.1.0.1
    uint32_t textureCount = 7;
    float bumpMapLumaScale = 0;
    float bumpMapLumaOffset = 0;
    Matrix22 bumpMapMatrix;
    float parallaxOffset = 0;
    std::vector<ShaderTexDesc> shaderTextures; // 10.0.1.0 and later

private:
    std::array<TexDesc, SLOT_COUNT> textures_;
    std::array<bool, SLOT_COUNT> hasTexture_{};
};

} // namespace nif
