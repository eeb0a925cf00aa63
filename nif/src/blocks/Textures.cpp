/*
 * Reads and writes the texture and pixel-data blocks of the format, each through one Sync method
 * that serves both directions, with s.IsReading() choosing the direction and s.Version() choosing
 * which fields exist. Every Sync first syncs its base block, then its own fields in file order.
 * NiPixelData and NiPersistentSrcTextureRendererData share the NiPixelFormat header, the mipmap
 * list and the per-face pixel bytes through the helpers below. In every block a count is synced
 * before the data it sizes, so on read the buffer is sized from the file before its bytes arrive.
 */
#include "nif/Textures.h"

#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "NetImmerse4.h"

namespace nif {

NIF_DEFINE_TYPE(NiTexture, NiObjectNET)
NIF_DEFINE_BLOCK(NiSourceTexture, NiTexture)
NIF_DEFINE_TYPE(NiPixelFormat, NiObject)
NIF_DEFINE_BLOCK(NiPixelData, NiPixelFormat)
NIF_DEFINE_BLOCK(NiPersistentSrcTextureRendererData, NiPixelFormat)
NIF_DEFINE_BLOCK(NiPalette, NiObject)
NIF_DEFINE_BLOCK(NiImage, NiObject)
NIF_DEFINE_BLOCK(NiRawImageData, NiObject)
NIF_DEFINE_BLOCK(NiSourceCubeMap, NiSourceTexture)
NIF_DEFINE_BLOCK(NiBltSource, NiObject)

namespace {

// `Num Pixels` for writing: the pixels split evenly over `faces` faces.
uint32_t PixelsPerFace(NifStream& s, const std::vector<uint8_t>& pixels, uint32_t faces)
{
    // When reading, the caller's following s.Sync(numPixels) replaces whatever is returned, so no
    // count is worked out here.
    if (s.IsReading())
        return 0;
    // With zero faces only an empty buffer passes; otherwise the size must split evenly, e.g. 96
    // bytes over 6 faces gives 16 per face, while 100 bytes fails.
    if (faces == 0 ? !pixels.empty() : pixels.size() % faces != 0)
        s.Fail("the pixel data of " + std::to_string(pixels.size()) + " bytes does not split into "
               + std::to_string(faces) + " faces");
    return s.CountOfSize<uint32_t>(faces == 0 ? 0 : pixels.size() / faces, "Pixel Data");
}

// The pixel bytes: `numPixels` for each of `faces` faces.
void SyncPixelBytes(NifStream& s, std::vector<uint8_t>& pixels, uint32_t numPixels, uint32_t faces)
{
    if (s.IsReading()) {
        // The product is taken in 64 bits so that two large 32-bit counts cannot wrap, e.g. 65536
        // pixels by 6 faces is 393216 bytes, and it is checked against the bytes left before
        // anything is allocated.
        const uint64_t total = uint64_t(numPixels) * faces;
        if (total > s.Remaining())
            s.Fail("the pixel data needs " + std::to_string(total) + " bytes, but only "
                   + std::to_string(s.Remaining()) + " are left");
        pixels.resize(static_cast<size_t>(total));
    }
    // On write the buffer goes out as it is; on read it was just sized to numPixels times faces.
    s.Raw(pixels.data(), pixels.size());
}

void SyncMipmaps(NifStream& s, std::vector<MipMap>& mipmaps, uint32_t& bytesPerPixel)
{
    // The count is synced ahead of bytesPerPixel and the entries, and SyncArray takes that synced
    // value, so on read the vector is sized from the file.
    uint32_t numMipmaps = s.CountOf<uint32_t>(mipmaps, "Mipmaps");
    s.Sync(numMipmaps);
    s.Sync(bytesPerPixel);
    s.SyncArray(mipmaps, numMipmaps, "Mipmaps");
}

} // namespace

// ---- NiSourceTexture -------------------------------------------------------

void NiSourceTexture::Sync(NifStream& s)
{
    NiTexture::Sync(s);
    // useExternal and the version decide which of the file name and the pixel-data reference are
    // stored; for example useExternal 1 before V10_1_0_0 stores only the file name.
    const uint32_t v = s.Version();
    s.Sync(useExternal);
    // useInternal exists only in files up to V10_0_1_3 with useExternal 0; in other cases it is
    // not synced and keeps its value in memory.
    if (useExternal == 0 && v <= V10_0_1_3)
        s.Sync(useInternal);
    if (useExternal == 1 || (useExternal == 0 && v >= V10_1_0_0))
        s.SyncString(fileName);
    if ((useExternal == 1 && v >= V10_1_0_0) || (useExternal == 0 && useInternal == 1 && v <= V10_0_1_3)
        || (useExternal == 0 && v >= V10_0_1_4))
        s.Sync(pixelData_);
    s.Sync(pixelLayout);
    s.Sync(useMipmaps);
    s.Sync(alphaFormat);
    s.Sync(isStatic);
    // Each later version adds one more flag at the end of the block.
    if (v >= V10_1_0_103)
        s.SyncBool(directRender);
    if (v >= V20_2_0_4)
        s.SyncBool(persistRenderData);
}

// ---- pixel data ------------------------------------------------------------

void PixelFormatComponent::Sync(NifStream& s)
{
    s.Sync(type);
    s.Sync(convention);
    s.Sync(bitsPerChannel);
    s.SyncBool(isSigned);
}

void MipMap::Sync(NifStream& s)
{
    s.Sync(width);
    s.Sync(height);
    s.Sync(offset);
}

void NiPixelFormat::Sync(NifStream& s)
{
    NiObject::Sync(s);
    const uint32_t v = s.Version();
    s.Sync(pixelFormat);
    // Older files store four colour masks, the bits per pixel as a full field and the fixed
    // fast-compare bytes; newer ones store the bits as one byte plus a list of channel components.
    if (v <= V10_4_0_1) {
        s.Sync(redMask);
        s.Sync(greenMask);
        s.Sync(blueMask);
        s.Sync(alphaMask);
        s.Sync(bitsPerPixel);
        s.Raw(oldFastCompare.data(), oldFastCompare.size());
        if (v >= V10_1_0_0)
            s.Sync(tiling);
    } else {
        // Only the low 8 bits are written, e.g. 32 stays 32; on read the byte is widened back into
        // bitsPerPixel.
        uint8_t bits = static_cast<uint8_t>(bitsPerPixel);
        s.Sync(bits);
        bitsPerPixel = bits;
        s.Sync(rendererHint);
        s.Sync(extraData);
        s.Sync(flags);
        s.Sync(tiling);
        if (v >= V20_3_0_4)
            s.SyncBool(sRGBSpace);
        // No count is stored; as many components are synced as channels holds.
        for (PixelFormatComponent& channel : channels)
            channel.Sync(s);
    }
}

void NiPixelData::Sync(NifStream& s)
{
    NiPixelFormat::Sync(s);
    s.Sync(palette);
    SyncMipmaps(s, mipmaps, bytesPerPixel);
    // Before V10_4_0_2 no face count is stored and the data counts as one face, so numPixels is
    // the whole buffer.
    const bool hasFaces = s.Version() >= V10_4_0_2;
    // The count is computed before it is synced because on write the per-face size is what goes
    // out; the bytes follow only after numFaces is known.
    uint32_t numPixels = PixelsPerFace(s, pixelData, hasFaces ? numFaces : 1);
    s.Sync(numPixels);
    if (hasFaces)
        s.Sync(numFaces);
    SyncPixelBytes(s, pixelData, numPixels, hasFaces ? numFaces : 1);
}

void NiPersistentSrcTextureRendererData::Sync(NifStream& s)
{
    NiPixelFormat::Sync(s);
    s.Sync(palette);
    SyncMipmaps(s, mipmaps, bytesPerPixel);
    // Here the face count is always stored, with padNumPixels between it and numPixels from
    // V20_2_0_6.
    uint32_t numPixels = PixelsPerFace(s, pixelData, numFaces);
    s.Sync(numPixels);
    if (s.Version() >= V20_2_0_6)
        s.Sync(padNumPixels);
    s.Sync(numFaces);
    s.Sync(platform);
    SyncPixelBytes(s, pixelData, numPixels, numFaces);
}

void NiPalette::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(hasAlpha);
    if (s.Version() <= V4_0_0_2) {
        // Morrowind files hold as many entries as they count.
        s.SyncCounted<uint32_t>(palette, "Palette");
        return;
    }
    // Later files hold 16 entries when they count 16, else 256.
    if (!s.IsReading() && palette.size() > 256)
        s.Fail("a palette of " + std::to_string(palette.size()) + " entries cannot be stored; the most is 256");
    // On write only a palette of exactly 16 entries stores 16; any other size up to 256 stores
    // 256, e.g. 20 entries are written with 236 zero entries after them. On read any count other
    // than 16, say 100, reads 256 entries.
    uint32_t numEntries = palette.size() == 16 ? 16 : 256;
    s.Sync(numEntries);
    const size_t stored = numEntries == 16 ? 16 : 256;
    if (s.IsReading()) {
        s.SyncArray(palette, stored, "Palette");
    } else {
        // The padding goes into a copy so the object's palette keeps its size.
        std::vector<ByteColor4> entries = palette; // unused entries are zero
        entries.resize(stored);
        s.SyncArray(entries, stored, "Palette");
    }
}

void NiImage::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(useExternal);
    // A nonzero useExternal stores a file name; zero stores a reference to the image data instead.
    if (useExternal != 0)
        s.SyncString(fileName);
    else
        s.Sync(imageData);
    s.Sync(unknownInt);
    // unknownFloat is present only from V3_1.
    if (s.Version() >= V3_1)
        s.Sync(unknownFloat);
}

void NiRawImageData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(width);
    s.Sync(height);
    s.Sync(imageType);
    // Only RGB and RGBA have a known pixel size; any other type gives 0 bytes per pixel and so no
    // pixel bytes. A 64 x 32 RGBA image needs 8192 bytes.
    const uint64_t bytesPerPixel = imageType == RGB ? 3 : imageType == RGBA ? 4 : 0;
    const uint64_t size = uint64_t(width) * height * bytesPerPixel;
    if (s.IsReading()) {
        if (size > s.Remaining())
            s.Fail("the image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels needs "
                   + std::to_string(size) + " bytes, but only " + std::to_string(s.Remaining()) + " are left");
        pixels.resize(static_cast<size_t>(size));
    } else if (pixels.size() != size) {
        s.Fail("the image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels has "
               + std::to_string(pixels.size()) + " bytes of pixels where " + std::to_string(size) + " are expected");
    }
    s.Raw(pixels.data(), pixels.size());
}

void NiBltSource::Sync(NifStream& s)
{
    RequireNetImmerse4(s);
    NiObject::Sync(s);
    s.Sync(useExternal);
    if (useExternal != 0)
        s.SyncString(fileName);
    else
        s.Sync(pixelData);
}

} // namespace nif
