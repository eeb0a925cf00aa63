/*
 * Reads and writes the base rendering properties through NifStream, including the texture slots of
 * NiTexturingProperty. Each Sync calls NiProperty::Sync first and then gates its fields on the
 * file version or the Bethesda version. NiTexturingProperty keeps a fixed array of slots with a
 * "has" flag for each. Its stored Texture Count decides which slots the file holds, so writing
 * first raises the count to cover every slot in use.
 */
#include <algorithm>

#include "nif/NifStream.h"
#include "nif/Properties.h"
#include "nif/Registry.h"
#include "nif/Textures.h"

namespace nif {

NIF_DEFINE_TYPE(NiProperty, NiObjectNET)
NIF_DEFINE_BLOCK(NiAlphaProperty, NiProperty)
NIF_DEFINE_BLOCK(NiMaterialProperty, NiProperty)
NIF_DEFINE_BLOCK(NiShadeProperty, NiProperty)
NIF_DEFINE_BLOCK(NiTexturingProperty, NiProperty)

void NiAlphaProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    s.Sync(flags);
    s.Sync(threshold);
}

void NiMaterialProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    if (s.Version() >= V3_0 && s.Version() <= V10_0_1_2)
        s.Sync(flags);
    // Ambient and diffuse colors are dropped from FO3_26 on. The emissive multiplier is added for
    // versions after FO3_21.
    if (s.BSVersion() < BS_FO3_26) {
        s.Sync(ambientColor);
        s.Sync(diffuseColor);
    }
    s.Sync(specularColor);
    s.Sync(emissiveColor);
    s.Sync(glossiness);
    s.Sync(alpha);
    if (s.BSVersion() > BS_FO3_21)
        s.Sync(emissiveMult);
}

void NiShadeProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    if (s.BSVersion() <= BS_FO3)
        s.Sync(flags);
}

// ---- NiTexturingProperty ---------------------------------------------------

void TexDesc::Sync(NifStream& s)
{
    const uint32_t v = s.Version();
    if (v >= V3_3_0_13)
        s.Sync(source);
    if (v <= V20_0_0_5) {
        s.Sync(clampMode);
        s.Sync(filterMode);
    }
    if (v >= V20_1_0_3)
        s.Sync(flags);
    if (v >= V20_5_0_4)
        s.Sync(maxAnisotropy);
    if (v <= V20_0_0_5)
        s.Sync(uvSet);
    if (v <= V10_4_0_1) {
        s.Sync(ps2L);
        s.Sync(ps2K);
    }
    if (v <= V4_1_0_12)
        s.Sync(unknownShort1);
    if (v >= V10_1_0_0) {
        // The transform fields follow only when the flag is set, and only in files from 10.1.0.0.
        s.SyncBool(hasTextureTransform);
        if (hasTextureTransform) {
            s.Sync(translation);
            s.Sync(scale);
            s.Sync(rotation);
            s.Sync(transformMethod);
            s.Sync(center);
        }
    }
}

void ShaderTexDesc::Sync(NifStream& s)
{
    s.SyncBool(hasMap);
    if (hasMap) {
        map.Sync(s);
        s.Sync(mapId);
    }
}

TexDesc NiTexturingProperty::GetTexture(int index) const
{
    // An index outside the slot range returns a default TexDesc. The setters below ignore such an
    // index.
    return index >= 0 && index < SLOT_COUNT ? textures_[index] : TexDesc{};
}

void NiTexturingProperty::SetTexture(int index, const TexDesc& texture)
{
    if (index >= 0 && index < SLOT_COUNT) {
        textures_[index] = texture;
        hasTexture_[index] = true;
    }
}

bool NiTexturingProperty::HasTexture(int index) const
{
    return index >= 0 && index < SLOT_COUNT && hasTexture_[index];
}

void NiTexturingProperty::SetHasTexture(int index, bool has)
{
    if (index >= 0 && index < SLOT_COUNT)
        hasTexture_[index] = has;
}

void NiTexturingProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    const uint32_t v = s.Version();
    const bool newSlots = v >= V20_2_0_5; // normal and parallax maps; decals move up by two
    if (v <= V10_0_1_2 || v >= V20_1_0_2)
        s.Sync(flags);
    if (v >= V3_3_0_13 && v <= V20_1_0_1)
        s.Sync(applyMode);

    // `Texture Count` decides which slots the file stores: it grows to hold
    // every slot in use.
    uint32_t count = textureCount;
    // When writing, the count grows to cover each used slot. For example, an old-format property
    // with decal 1 set gets a count of at least 8, while one with only the base slots keeps
    // textureCount.
    if (!s.IsReading()) {
        auto need = [&](int slot, uint32_t atLeast) {
            if (hasTexture_[slot])
                count = std::max(count, atLeast);
        };
        need(BUMP_MAP, 6);
        if (newSlots) {
            need(NORMAL_MAP, 7);
            need(PARALLAX_MAP, 8);
        }
        for (int d = 0; d < 4; ++d)
            need(DECAL_0_MAP + d, (newSlots ? 9u : 7u) + d);
    } else {
        // Reading clears every flag first, so slots beyond the stored count read back as unset.
        hasTexture_.fill(false);
    }
    s.Sync(count);
    if (s.IsReading())
        textureCount = count;

    auto slot = [&](int index) {
        s.SyncBool(hasTexture_[index]);
        if (hasTexture_[index])
            textures_[index].Sync(s);
    };
    // The slots from BASE_MAP through GLOW_MAP are stored whatever the count.
    for (int index = BASE_MAP; index <= GLOW_MAP; ++index)
        slot(index);
    if (v >= V3_3_0_13 && count > 5) {
        slot(BUMP_MAP);
        if (hasTexture_[BUMP_MAP]) {
            s.Sync(bumpMapLumaScale);
            s.Sync(bumpMapLumaOffset);
            s.Sync(bumpMapMatrix);
        }
    }
    if (newSlots) {
        if (count > 6)
            slot(NORMAL_MAP);
        if (count > 7) {
            slot(PARALLAX_MAP);
            if (hasTexture_[PARALLAX_MAP])
                s.Sync(parallaxOffset);
        }
    }
    // Decal d is stored when the count exceeds 8+d in the new layout or 6+d in the old. A count of
    // 8 in the old layout therefore holds decals 0 and 1.
    for (int d = 0; d < 4; ++d)
        if (count > (newSlots ? 8u : 6u) + d)
            slot(DECAL_0_MAP + d);
    if (v >= V10_0_1_0) {
        // The shader texture list exists from 10.0.1.0.
        uint32_t shaderCount = s.CountOf<uint32_t>(shaderTextures, "Shader Textures");
        s.Sync(shaderCount);
        s.SyncArray(shaderTextures, shaderCount, "Shader Textures");
    }
}

} // namespace nif
