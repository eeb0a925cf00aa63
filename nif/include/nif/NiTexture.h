#pragma once

#include <cstdint>
#include <string>

#include "nif/NiObjectNET.h"

namespace nif {

class NiPixelFormat;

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

} // namespace nif
