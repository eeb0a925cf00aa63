/*
 * Serializes light, texture effect, camera, screen polygon, shadow generator and renderer blocks,
 * each Sync chaining to its parent's Sync and then visiting fields in file order. Lights stack:
 * spot lights add angles and an exponent on top of point-light attenuation, which in turn extends
 * the shared dimmer and colors. Some blocks call RequireNetImmerse4 first, and NiCamera uses
 * KnowsNetImmerse4Types to choose between a real screen-polygon list and placeholder zero counts.
 */
#include "nif/Effects.h"

#include "nif/NifStream.h"
#include "nif/Properties.h"
#include "nif/Registry.h"
#include "nif/Scene.h"
#include "nif/Textures.h"
#include "NetImmerse4.h"

namespace nif {

NIF_DEFINE_TYPE(NiLight, NiDynamicEffect)
NIF_DEFINE_BLOCK(NiAmbientLight, NiLight)
NIF_DEFINE_BLOCK(NiDirectionalLight, NiLight)
NIF_DEFINE_BLOCK(NiPointLight, NiLight)
NIF_DEFINE_BLOCK(NiSpotLight, NiPointLight)
NIF_DEFINE_BLOCK(NiTextureEffect, NiDynamicEffect)
NIF_DEFINE_BLOCK(NiCamera, NiAVObject)
NIF_DEFINE_BLOCK(NiScreenPolygon, NiObject)
NIF_DEFINE_BLOCK(NiShadowGenerator, NiObject)
NIF_DEFINE_BLOCK(NiDX8Renderer, NiObject)

void NiLight::Sync(NifStream& s)
{
    NiDynamicEffect::Sync(s);
    s.Sync(dimmer);
    s.Sync(ambientColor);
    s.Sync(diffuseColor);
    s.Sync(specularColor);
}

void NiPointLight::Sync(NifStream& s)
{
    NiLight::Sync(s);
    s.Sync(constantAttenuation);
    s.Sync(linearAttenuation);
    s.Sync(quadraticAttenuation);
}

void NiSpotLight::Sync(NifStream& s)
{
    NiPointLight::Sync(s);
    s.Sync(outerSpotAngle);
    if (s.Version() >= V20_2_0_5)
        s.Sync(innerSpotAngle);
    s.Sync(exponent);
}

void NiTextureEffect::Sync(NifStream& s)
{
    NiDynamicEffect::Sync(s);
    const uint32_t v = s.Version();
    s.Sync(modelProjectionMatrix);
    s.Sync(modelProjectionTranslation);
    s.Sync(textureFiltering);
    if (v >= V20_5_0_4)
        s.Sync(maxAnisotropy);
    s.Sync(textureClamping);
    s.Sync(textureType);
    s.Sync(coordinateGenerationType);
    // At exactly 3.1, both the image link and sourceTexture are synced.
    if (v <= V3_1)
        s.Sync(image);
    if (v >= V3_1)
        s.Sync(sourceTexture);
    s.Sync(enablePlane);
    s.Sync(plane);
    if (v <= V10_2_0_0) {
        s.Sync(ps2L);
        s.Sync(ps2K);
    }
    if (v <= V4_1_0_12)
        s.Sync(unknownShort);
}

void NiCamera::Sync(NifStream& s)
{
    NiAVObject::Sync(s);
    const uint32_t v = s.Version();
    if (v >= V10_1_0_0)
        s.Sync(cameraFlags);
    s.Sync(frustumLeft);
    s.Sync(frustumRight);
    s.Sync(frustumTop);
    s.Sync(frustumBottom);
    s.Sync(frustumNear);
    s.Sync(frustumFar);
    if (v >= V10_1_0_0)
        s.SyncBool(useOrthographicProjection);
    s.Sync(viewportLeft);
    s.Sync(viewportRight);
    s.Sync(viewportTop);
    s.Sync(viewportBottom);
    s.Sync(lodAdjust);
    s.Sync(scene);
    // Later files keep the counts of screen polygons and textures but always
    // write them as 0.
    if (KnowsNetImmerse4Types(v)) {
        s.SyncCounted<uint32_t>(screenPolygons, "Screen Polygons");
    } else {
        uint32_t none = 0;
        s.Sync(none);
        if (v >= V4_2_1_0)
            s.Sync(none);
    }
    if (v <= V3_1)
        s.Sync(unknownInt3);
}

void NiScreenPolygon::Sync(NifStream& s)
{
    RequireNetImmerse4(s);
    NiObject::Sync(s);
    // The uint16 vertex count also sizes texCoords and colors.
    uint16_t n = s.CountOf<uint16_t>(vertices, "Vertices");
    s.Sync(n);
    s.SyncArray(vertices, n, "Vertices");
    // On write the flag comes from whether the array is empty; on read the stored flag decides,
    // and false empties the array.
    bool hasTexCoords = !texCoords.empty();
    s.SyncBool(hasTexCoords);
    if (hasTexCoords)
        s.SyncArray(texCoords, n, "Texture Coordinates");
    else if (s.IsReading())
        texCoords.clear();
    bool hasColors = !colors.empty();
    s.SyncBool(hasColors);
    if (hasColors)
        s.SyncArray(colors, n, "Colors");
    else if (s.IsReading())
        colors.clear();
    s.SyncCounted<uint32_t>(properties, "Properties");
}

void NiShadowGenerator::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.SyncString(name);
    s.Sync(flags);
    s.SyncCounted<uint32_t>(shadowCasters, "Shadow Casters");
    s.SyncCounted<uint32_t>(shadowReceivers, "Shadow Receivers");
    s.Sync(target);
    s.Sync(depthBias);
    s.Sync(sizeHint);
    // The clipping distances and frustum width exist only from 20.3.0.7.
    if (s.Version() >= V20_3_0_7) {
        s.Sync(nearClippingDistance);
        s.Sync(farClippingDistance);
        s.Sync(directionalLightFrustumWidth);
    }
}

void NiDX8Renderer::Sync(NifStream& s)
{
    // After the check, only the base fields are synced.
    RequireNetImmerse4(s);
    NiObject::Sync(s);
}

} // namespace nif
