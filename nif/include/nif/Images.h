#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/NiTexture.h"

namespace nif {

class NiRawImageData;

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
