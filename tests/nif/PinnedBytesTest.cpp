// The exact bytes of one small scene in each version, field by field.
#include <cstring>

#include "TestSupport.h"

namespace nif {
namespace {

// Builds the expected file, one field at a time.
class Bytes {
public:
    Bytes& Text(std::string_view text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& U8(uint8_t v) { return Raw(&v, 1); }
    Bytes& U16(uint16_t v) { return Raw(&v, 2); }
    Bytes& I16(int16_t v) { return Raw(&v, 2); }
    Bytes& U32(uint32_t v) { return Raw(&v, 4); }
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& F(float v) { return Raw(&v, 4); }
    Bytes& Floats(std::initializer_list<float> values)
    {
        for (float v : values)
            F(v);
        return *this;
    }
    Bytes& Sized(std::string_view text) { return U32(static_cast<uint32_t>(text.size())).Text(text); }
    Bytes& Identity() { return Floats({1, 0, 0, 0, 1, 0, 0, 0, 1}); }
    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Get() const { return bytes_; }

private:
    Bytes& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

void ExpectSameBytes(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "first difference at offset " << i;
}

TEST(PinnedBytes, MorrowindScene)
{
    Bytes b;
    b.Text("NetImmerse File Format, Version 4.0.0.2\n").U32(0x04000002).U32(7);

    b.Sized("NiNode");
    b.Sized("Root").I32(1).I32(-1);                      // Name, Extra Data, Controller
    b.U16(0x000E).Floats({0, 0, 0}).Identity().F(1);     // Flags, Translation, Rotation, Scale
    b.Floats({0, 0, 0}).U32(0).U32(0);                   // Velocity, Num Properties, Has Bounding Volume
    b.U32(1).I32(2).U32(0);                              // Children, Num Effects

    b.Sized("NiStringExtraData");
    b.I32(-1).U32(0).Sized("sgoKeep");                   // Next Extra Data, Num Bytes, String Data

    b.Sized("NiTriShape");
    b.Sized("Tri").I32(-1).I32(-1);
    b.U16(0x000E).Floats({0, 0, 0}).Identity().F(1);
    b.Floats({0, 0, 0}).U32(2).I32(3).I32(5).U32(0);     // Velocity, Properties, Has Bounding Volume
    b.I32(6).I32(-1);                                    // Data, Skin Instance

    b.Sized("NiTexturingProperty");
    b.Sized("").I32(-1).I32(-1);
    b.U16(0).U32(2).U32(7);                              // Flags, Apply Mode, Texture Count
    b.U32(1);                                            // Has Base Texture
    b.I32(4).U32(3).U32(2).U32(0).I16(0).I16(-75).U16(0); // Source, Clamp, Filter, UV Set, PS2 L/K, Unknown Short 1
    b.U32(0).U32(0).U32(0).U32(0);                       // Has Dark/Detail/Gloss/Glow
    b.U32(0).U32(0);                                     // Has Bump Map (count > 5), Has Decal 0 (count > 6)

    b.Sized("NiSourceTexture");
    b.Sized("").I32(-1).I32(-1);
    b.U8(1).Sized("tx_a.tga");                           // Use External, File Name
    b.U32(6).U32(2).U32(3).U8(1);                        // Format Prefs, Is Static

    b.Sized("NiAlphaProperty");
    b.Sized("").I32(-1).I32(-1).U16(0x12ED).U8(100);

    b.Sized("NiTriShapeData");
    b.U16(3).U32(1).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}); // Num Vertices, Has Vertices, Vertices
    b.U32(1).Floats({0, 0, 1, 0, 0, 1, 0, 0, 1});       // Has Normals, Normals
    b.Floats({0.5f, 0.5f, 0}).F(0.75f);                  // Bounding Sphere
    b.U32(0);                                            // Has Vertex Colors
    b.U16(1).U32(1).Floats({0, 0, 1, 0, 0, 1});          // Data Flags (1 UV set), Has UV, UV Sets
    b.U16(1).U32(3).U16(0).U16(1).U16(2);                // Num Triangles, Num Triangle Points, Triangles
    b.U16(0);                                            // Num Match Groups

    b.U32(1).I32(0); // Footer

    ExpectSameBytes(WriteNifTree(test::MakeScene(false), MorrowindInfo()), b.Get());
}

TEST(PinnedBytes, SkyrimScene)
{
    Bytes blocks[7];
    blocks[0].U32(0).U32(1).I32(1).I32(-1);              // Name "Root", Extra Data List, Controller
    blocks[0].U32(0xE).Floats({0, 0, 0}).Identity().F(1).I32(-1); // Flags, transform, Collision Object
    blocks[0].U32(1).I32(2).U32(0);                      // Children, Num Effects

    blocks[1].U32(0xFFFFFFFF).U32(1);                    // Name (none), String Data "sgoKeep"

    blocks[2].U32(2).U32(0).I32(-1);                     // Name "Tri", Extra Data List, Controller
    blocks[2].U32(0xE).Floats({0, 0, 0}).Identity().F(1).I32(-1);
    blocks[2].I32(3).I32(-1);                            // Data, Skin Instance
    blocks[2].U32(0).I32(-1).U8(0);                      // Material Data
    blocks[2].I32(4).I32(6);                             // Shader Property, Alpha Property

    Bytes& data = blocks[3];
    data.I32(0).U16(3).U8(0).U8(0);                      // Group ID, Num Vertices, Keep/Compress Flags
    data.U8(1).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});      // Has Vertices, Vertices
    data.U16(0x0001).U32(0);                             // BS Data Flags (has UV), Material CRC
    data.U8(1).Floats({0, 0, 1, 0, 0, 1, 0, 0, 1});      // Has Normals, Normals
    data.Floats({0.5f, 0.5f, 0}).F(0.75f).U8(0);         // Bounding Sphere, Has Vertex Colors
    data.Floats({0, 0, 1, 0, 0, 1});                     // UV Sets
    data.U16(0).I32(-1);                                 // Consistency Flags, Additional Data
    data.U16(1).U32(3).U8(1).U16(0).U16(1).U16(2).U16(0); // Triangles, Num Match Groups

    Bytes& shader = blocks[4];
    shader.U32(0).U32(0xFFFFFFFF).U32(0).I32(-1);        // Shader Type, Name, Extra Data List, Controller
    shader.U32(0x82400301).U32(0x8021);                  // Shader Flags 1, 2
    shader.Floats({0, 0, 1, 1}).I32(5);                  // UV Offset, UV Scale, Texture Set
    shader.Floats({0, 0, 0, 1}).U32(3);                  // Emissive Color, Emissive Multiple, Texture Clamp Mode
    shader.Floats({1, 0, 80, 1, 1, 1, 1, 0.3f, 2});      // Alpha ... Lighting Effect 2

    blocks[5].U32(2).Sized("textures\\a.dds").Sized("textures\\a_n.dds");

    blocks[6].U32(0xFFFFFFFF).U32(0).I32(-1).U16(0x12ED).U8(100);

    const char* types[] = {"NiNode", "NiStringExtraData", "NiTriShape", "NiTriShapeData",
                           "BSLightingShaderProperty", "BSShaderTextureSet", "NiAlphaProperty"};
    Bytes b;
    b.Text("Gamebryo File Format, Version 20.2.0.7\n").U32(0x14020007).U8(1).U32(12).U32(7);
    b.U32(83).U8(1).U8(0).U8(1).U8(0).U8(1).U8(0);        // BS Version, Author, Process and Export Script
    b.U16(7);
    for (const char* type : types)
        b.Sized(type);
    for (uint16_t i = 0; i < 7; ++i)
        b.U16(i);
    for (const Bytes& block : blocks)
        b.U32(static_cast<uint32_t>(block.Size()));
    b.U32(3).U32(7).Sized("Root").Sized("sgoKeep").Sized("Tri"); // string table
    b.U32(0);                                                    // Num Groups
    for (const Bytes& block : blocks)
        b.Text(std::string_view(reinterpret_cast<const char*>(block.Get().data()), block.Size()));
    b.U32(1).I32(0);

    ExpectSameBytes(WriteNifTree(test::MakeScene(true), SkyrimInfo()), b.Get());
}

} // namespace
} // namespace nif
