/*
 * Reads and writes the simple render-state properties through NifStream. Each Sync calls
 * NiProperty::Sync and then its own fields, gated by version. Fields with no known meaning are
 * moved as raw bytes of their fixed size.
 */
#include "nif/StateProperties.h"

#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/Textures.h"

namespace nif {

NIF_DEFINE_BLOCK(NiZBufferProperty, NiProperty)
NIF_DEFINE_BLOCK(NiStencilProperty, NiProperty)
NIF_DEFINE_BLOCK(NiWireframeProperty, NiProperty)
NIF_DEFINE_BLOCK(NiVertexColorProperty, NiProperty)
NIF_DEFINE_BLOCK(NiSpecularProperty, NiProperty)
NIF_DEFINE_BLOCK(NiDitherProperty, NiProperty)
NIF_DEFINE_BLOCK(NiFogProperty, NiProperty)
NIF_DEFINE_BLOCK(NiTransparentProperty, NiProperty)
NIF_DEFINE_BLOCK(NiTextureModeProperty, NiProperty)
NIF_DEFINE_BLOCK(NiTextureProperty, NiProperty)
NIF_DEFINE_BLOCK(NiMultiTextureProperty, NiTexturingProperty)

void NiZBufferProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    s.Sync(flags);
    if (s.Version() >= V4_1_0_12 && s.Version() <= V20_0_0_5)
        s.Sync(function);
}

void NiStencilProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    const uint32_t v = s.Version();
    if (v <= V10_0_1_2)
        s.Sync(flags);
    // The two ranges below do not overlap, so stencilRef and stencilMask are synced once in either
    // layout.
    if (v <= V20_0_0_5) {
        s.Sync(stencilEnabled);
        s.Sync(stencilFunction);
        s.Sync(stencilRef);
        s.Sync(stencilMask);
        s.Sync(failAction);
        s.Sync(zFailAction);
        s.Sync(passAction);
        s.Sync(drawMode);
    }
    if (v >= V20_1_0_3) {
        s.Sync(stencilFlags);
        s.Sync(stencilRef);
        s.Sync(stencilMask);
    }
}

void NiWireframeProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    s.Sync(flags);
}

void NiVertexColorProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    s.Sync(flags);
    if (s.Version() <= V20_0_0_5) {
        s.Sync(vertexMode);
        s.Sync(lightingMode);
    }
}

void NiSpecularProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    s.Sync(flags);
}

void NiDitherProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    s.Sync(flags);
}

void NiFogProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    s.Sync(flags);
    s.Sync(fogDepth);
    s.Sync(fogColor);
}

void NiTransparentProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    // The unknown bytes are copied raw, at the array's full size.
    s.Raw(unknown.data(), unknown.size());
}

void NiTextureModeProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    const uint32_t v = s.Version();
    if (v <= V2_3)
        s.Raw(unknownInts.data(), sizeof unknownInts);
    if (v >= V3_0)
        s.Sync(flags);
    if (v >= V3_1 && v <= V10_2_0_0) {
        s.Sync(ps2L);
        s.Sync(ps2K);
    }
}

void NiTextureProperty::Sync(NifStream& s)
{
    NiProperty::Sync(s);
    const uint32_t v = s.Version();
    if (v <= V2_3)
        s.Raw(unknownInts1.data(), sizeof unknownInts1);
    if (v >= V3_0)
        s.Sync(flags);
    s.Sync(image);
    // The second raw block exists only from 3.0 to 3.03.
    if (v >= V3_0 && v <= V3_03)
        s.Raw(unknownInts2.data(), sizeof unknownInts2);
}

} // namespace nif
