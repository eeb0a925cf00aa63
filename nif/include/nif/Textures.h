#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "nif/NiObject.h"
#include "nif/Types.h"

namespace nif {

class NiPalette;

// `PixelFormatComponent`: one channel of a pixel format (10.4.0.2 and later).
struct PixelFormatComponent {
    uint32_t type = 0;
    uint32_t convention = 0;
    uint8_t bitsPerChannel = 0;
    bool isSigned = false;
    void Sync(NifStream& s);
};

// `MipMap`: size of one mipmap level and where its pixels start.
struct MipMap {
    static constexpr size_t kMinFileSize = 12;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t offset = 0;
    void Sync(NifStream& s);
};

// Base of pixel data blocks: the layout of a pixel.
class NiPixelFormat : public NiObject {
    NIF_DECLARE_TYPE(NiPixelFormat)
public:
    void Sync(NifStream& s) override;

    uint32_t pixelFormat = 0;
    uint32_t redMask = 0;       // up to 10.4.0.1
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t bitsPerPixel = 0;  // a byte from 10.4.0.2 on
    std::array<uint8_t, 8> oldFastCompare{}; // up to 10.4.0.1
    uint32_t tiling = 0;        // 10.1.0.0 and later
    uint32_t rendererHint = 0;  // 10.4.0.2 and later
    uint32_t extraData = 0;
    uint8_t flags = 0;
    bool sRGBSpace = false;     // 20.3.0.4 and later
    std::array<PixelFormatComponent, 4> channels{};
};

// An image stored inside the model, with its mipmaps.
class NiPixelData : public NiPixelFormat {
    NIF_DECLARE_TYPE(NiPixelData)
public:
    void Sync(NifStream& s) override;

    Ref<NiPalette> palette;
    uint32_t bytesPerPixel = 0;
    std::vector<MipMap> mipmaps;
    uint32_t numFaces = 1;          // 10.4.0.2 and later
    std::vector<uint8_t> pixelData; // `Num Pixels` bytes per face
};

// Pixel data kept for a renderer of a given platform.
class NiPersistentSrcTextureRendererData : public NiPixelFormat {
    NIF_DECLARE_TYPE(NiPersistentSrcTextureRendererData)
public:
    void Sync(NifStream& s) override;

    Ref<NiPalette> palette;
    uint32_t bytesPerPixel = 0;
    std::vector<MipMap> mipmaps;
    uint32_t padNumPixels = 0;      // 20.2.0.6 and later
    uint32_t numFaces = 1;
    uint32_t platform = 0;          // `Platform` up to 30.1.0.0, `Renderer` after
    std::vector<uint8_t> pixelData; // `Num Pixels` bytes per face
};

// Colours of a palettized image.
class NiPalette : public NiObject {
    NIF_DECLARE_TYPE(NiPalette)
public:
    void Sync(NifStream& s) override;

    uint8_t hasAlpha = 0;
    std::vector<ByteColor4> palette; // usually 256 or 16 entries
};

} // namespace nif
