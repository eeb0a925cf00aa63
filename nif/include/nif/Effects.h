#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/Scene.h"
#include "nif/Types.h"

namespace nif {

class NiImage;
class NiNode;
class NiProperty;
class NiScreenPolygon;
class NiSourceTexture;

// Base of the lights.
class NiLight : public NiDynamicEffect {
    NIF_DECLARE_TYPE(NiLight)
public:
    void Sync(NifStream& s) override;
    float dimmer = 1.0f;
    Color3 ambientColor;
    Color3 diffuseColor;
    Color3 specularColor;
};

class NiAmbientLight : public NiLight {
    NIF_DECLARE_TYPE(NiAmbientLight)
};

class NiDirectionalLight : public NiLight {
    NIF_DECLARE_TYPE(NiDirectionalLight)
};

class NiPointLight : public NiLight {
    NIF_DECLARE_TYPE(NiPointLight)
public:
    void Sync(NifStream& s) override;
    float constantAttenuation = 0;
    float linearAttenuation = 1.0f;
    float quadraticAttenuation = 0;
};

class NiSpotLight : public NiPointLight {
    NIF_DECLARE_TYPE(NiSpotLight)
public:
    void Sync(NifStream& s) override;
    float outerSpotAngle = 0;
    float innerSpotAngle = 0; // 20.2.0.5 and later
    float exponent = 1.0f;
};

// Projects a texture onto the objects it affects.
class NiTextureEffect : public NiDynamicEffect {
    NIF_DECLARE_TYPE(NiTextureEffect)
public:
    void Sync(NifStream& s) override;
    Matrix33 modelProjectionMatrix;
    Vector3 modelProjectionTranslation;
    uint32_t textureFiltering = 2;         // FILTER_TRILERP
    uint16_t maxAnisotropy = 0;            // 20.5.0.4 and later
    uint32_t textureClamping = 3;          // WRAP_S_WRAP_T
    uint32_t textureType = 2;              // TEX_ENVIRONMENT_MAP
    uint32_t coordinateGenerationType = 2; // CG_SPHERE_MAP
    Ref<NiImage> image;                    // up to 3.1
    Ref<NiSourceTexture> sourceTexture;    // 3.1 and later
    uint8_t enablePlane = 0;
    NiPlane plane;
    int16_t ps2L = 0;                      // up to 10.2.0.0
    int16_t ps2K = -75;
    uint16_t unknownShort = 0;             // up to 4.1.0.12
};

class NiCamera : public NiAVObject {
    NIF_DECLARE_TYPE(NiCamera)
public:
    void Sync(NifStream& s) override;
    uint16_t cameraFlags = 0; // 10.1.0.0 and later
    float frustumLeft = -0.63707f;
    float frustumRight = 0.63707f;
    float frustumTop = 0.385714f;
    float frustumBottom = -0.385714f;
    float frustumNear = 1.0f;
    float frustumFar = 5000.0f;
    bool useOrthographicProjection = false; // 10.1.0.0 and later
    float viewportLeft = 0;
    float viewportRight = 1.0f;
    float viewportTop = 1.0f;
    float viewportBottom = 0;
    float lodAdjust = 1.0f;
    Ref<NiAVObject> scene;
    // Stored by 4.0.0.2 files after their count; later files store none.
    std::vector<Ref<NiScreenPolygon>> screenPolygons;
    uint32_t unknownInt3 = 0; // up to 3.1
};

// A polygon drawn in screen space; NetImmerse 4 only.
class NiScreenPolygon : public NiObject {
    NIF_DECLARE_TYPE(NiScreenPolygon)
public:
    void Sync(NifStream& s) override;
    std::vector<Vector3> vertices;
    std::vector<TexCoord> texCoords; // empty or one per vertex
    std::vector<Color4> colors;      // empty or one per vertex
    std::vector<Ref<NiProperty>> properties;
};

// Casts shadows of a light.
class NiShadowGenerator : public NiObject {
    NIF_DECLARE_TYPE(NiShadowGenerator)
public:
    void Sync(NifStream& s) override;
    std::string name = "NiStandardShadowTechnique";
    uint16_t flags = 0x3DB;
    std::vector<Ref<NiNode>> shadowCasters;
    std::vector<Ref<NiNode>> shadowReceivers;
    Weak<NiDynamicEffect> target;
    float depthBias = 0;
    uint16_t sizeHint = 1024;
    float nearClippingDistance = 0;          // 20.3.0.7 and later
    float farClippingDistance = 0;
    float directionalLightFrustumWidth = 0;
};

// The renderer a NetImmerse 4 scene was saved with; it has no fields.
class NiDX8Renderer : public NiObject {
    NIF_DECLARE_TYPE(NiDX8Renderer)
public:
    void Sync(NifStream& s) override;
};

} // namespace nif
