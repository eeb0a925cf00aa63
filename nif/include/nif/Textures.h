#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/Scene.h"
#include "nif/Types.h"

namespace nif {

class NiPixelFormat;
class NiPalette;
class NiRawImageData;

// Base of textures.
class NiTexture : public NiObjectNET {
    NIF_DECLARE_TYPE(NiTexture)
};

// A texture image, in a file of its own or inside the model.
class NiSourceTexture : public NiTexture {
    NIF_DECLARE_TYPE(NiSourceTexture)
public:
    void Sync(NifStream& s) override;

    // `File Name`; empty for an internal texture.
    const std::string& GetTextureFileName() const { return fileName; }
    void SetExternalTexture(std::string name)
    {
        useExternal = 1;
        fileName = std::move(name);
    }

    Ref<NiPixelFormat> GetPixelData() const { return pixelData_; }
    void SetPixelData(Ref<NiPixelFormat> data) { pixelData_ = std::move(data); }

    uint8_t useExternal = 1;
    uint8_t useInternal = 1;        // up to 10.0.1.3, when not external
    std::string fileName;
    uint32_t pixelLayout = 6;       // `Format Prefs`: PX_LAY_DEFAULT
    uint32_t useMipmaps = 2;        // MIP_FMT_DEFAULT
    uint32_t alphaFormat = 3;       // ALPHA_DEFAULT
    uint8_t isStatic = 1;
    bool directRender = true;       // 10.1.0.103 and later
    bool persistRenderData = false; // 20.2.0.4 and later

private:
    Ref<NiPixelFormat> pixelData_;
};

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

// A texture image of the oldest files, in a file of its own or inside the model.
class NiImage : public NiObject {
    NIF_DECLARE_TYPE(NiImage)
public:
    void Sync(NifStream& s) override;

    uint8_t useExternal = 1;
    std::string fileName;         // when external
    Ref<NiRawImageData> imageData; // when internal
    uint32_t unknownInt = 7;
    float unknownFloat = 128.5f;  // 3.1 and later
};

// Uncompressed pixels of an NiImage.
class NiRawImageData : public NiObject {
    NIF_DECLARE_TYPE(NiRawImageData)
public:
    enum : uint32_t { RGB = 1, RGBA = 2 };
    void Sync(NifStream& s) override;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t imageType = RGB;
    // Width x height pixels of 3 (RGB) or 4 (RGBA) bytes; none for another type.
    std::vector<uint8_t> pixels;
};

// A cube map made of six images.
class NiSourceCubeMap : public NiSourceTexture {
    NIF_DECLARE_TYPE(NiSourceCubeMap)
};

// The image source of a blit; NetImmerse 4 only.
class NiBltSource : public NiObject {
    NIF_DECLARE_TYPE(NiBltSource)
public:
    void Sync(NifStream& s) override;

    uint8_t useExternal = 1;
    std::string fileName;       // when external
    Ref<NiObject> pixelData;    // when internal
};

} // namespace nif
