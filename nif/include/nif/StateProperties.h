#pragma once

#include <array>
#include <cstdint>

#include "nif/Properties.h"
#include "nif/Types.h"

namespace nif {

class NiImage;

// Depth test and depth write.
class NiZBufferProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiZBufferProperty)
public:
    void Sync(NifStream& s) override;

    uint16_t flags = 3;
    uint32_t function = 3; // TEST_LESS_EQUAL; 4.1.0.12 to 20.0.0.5
};

// Stencil buffer test and actions.
class NiStencilProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiStencilProperty)
public:
    void Sync(NifStream& s) override;

    // Up to 20.0.0.5.
    uint16_t flags = 0; // up to 10.0.1.2
    uint8_t stencilEnabled = 0;
    uint32_t stencilFunction = 0;
    uint32_t stencilRef = 0;
    uint32_t stencilMask = 0xFFFFFFFF;
    uint32_t failAction = 0;
    uint32_t zFailAction = 0;
    uint32_t passAction = 0;
    uint32_t drawMode = 3; // DRAW_BOTH
    // 20.1.0.3 and later: the same settings packed into `Flags`.
    uint16_t stencilFlags = 19840;
};

class NiWireframeProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiWireframeProperty)
public:
    void Sync(NifStream& s) override;
    uint16_t flags = 0;
};

// How vertex colours take part in lighting.
class NiVertexColorProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiVertexColorProperty)
public:
    void Sync(NifStream& s) override;
    uint16_t flags = 0;
    uint32_t vertexMode = 0;   // up to 20.0.0.5
    uint32_t lightingMode = 0; // up to 20.0.0.5
};

class NiSpecularProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiSpecularProperty)
public:
    void Sync(NifStream& s) override;
    uint16_t flags = 0;
};

class NiDitherProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiDitherProperty)
public:
    void Sync(NifStream& s) override;
    uint16_t flags = 0;
};

class NiFogProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiFogProperty)
public:
    void Sync(NifStream& s) override;
    uint16_t flags = 0;
    float fogDepth = 1.0f;
    Color3 fogColor;
};

class NiTransparentProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiTransparentProperty)
public:
    void Sync(NifStream& s) override;
    std::array<uint8_t, 6> unknown{};
};

class NiTextureModeProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiTextureModeProperty)
public:
    void Sync(NifStream& s) override;
    std::array<uint32_t, 3> unknownInts{}; // up to 2.3
    uint16_t flags = 0;                    // 3.0 and later
    int16_t ps2L = 0;                      // 3.1 to 10.2.0.0
    int16_t ps2K = -75;
};

// The texture of the oldest files.
class NiTextureProperty : public NiProperty {
    NIF_DECLARE_TYPE(NiTextureProperty)
public:
    void Sync(NifStream& s) override;
    std::array<uint32_t, 2> unknownInts1{}; // up to 2.3
    uint16_t flags = 0;                     // 3.0 and later
    Ref<NiImage> image;
    std::array<uint32_t, 2> unknownInts2{}; // 3.0 to 3.03
};

class NiMultiTextureProperty : public NiTexturingProperty {
    NIF_DECLARE_TYPE(NiMultiTextureProperty)
};

} // namespace nif
