// vantrel-examples OUTDIR
// Writes the example set that ./run opens: Morrowind-style models, a
// Skyrim-style template and a game folder with textures, all made here.
//   OUTDIR/Morrowind/crate.nif      two textured shapes and a collision node
//   OUTDIR/Morrowind/lantern.nif    glass below a node with an alpha property
//   OUTDIR/Morrowind/windmill.nif   sails on a node turned by a keyframe controller
//   OUTDIR/Templates/vantrel_template.nif
//   OUTDIR/Skyrim/Data/Textures/vantrel/*.dds   two normal maps left out
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "nif/Nif.h"

namespace {

namespace fs = std::filesystem;

using nif::Make;
using nif::Ref;

// Six faces of an axis-aligned box, four vertices each, outward normals.
Ref<nif::NiTriShapeData> Box(nif::Vector3 center, nif::Vector3 half)
{
    // Each face pushes four vertices and two triangles, so a box holds 24 vertices and 12
    // triangles. Corners are not shared between faces, so each face keeps its own flat normal.
    std::vector<nif::Vector3> positions;
    std::vector<nif::Vector3> normals;
    std::vector<nif::TexCoord> uvs;
    std::vector<nif::Triangle> triangles;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // u and v run along the two other axes, in an order that keeps
            // the face's winding counter-clockwise from outside.
            const int u = (axis + (sign > 0 ? 1 : 2)) % 3;
            // Example: axis 2 (z) with sign +1 gives u = 0 (x) and v = 1 (y), and the corners
            // (-1,-1), (1,-1), (1,1), (-1,1) go counter-clockwise seen from +z. Sign -1 swaps them
            // to u = y, v = x, which reverses the order as seen from -z.
            const int v = (axis + (sign > 0 ? 2 : 1)) % 3;
            // Index of this face's first vertex; a box needs only 24, well within uint16_t.
            const auto first = static_cast<uint16_t>(positions.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                float p[3];
                p[axis] = sign;
                p[u] = corner[0];
                p[v] = corner[1];
                positions.push_back({center.x + p[0] * half.x, center.y + p[1] * half.y, center.z + p[2] * half.z});
                float n[3] = {0, 0, 0};
                n[axis] = static_cast<float>(sign);
                normals.push_back({n[0], n[1], n[2]});
                // u runs from 0 to 1 with the first face coordinate, while v runs the other way:
                // corner[1] = -1 gives v = 1 and corner[1] = 1 gives v = 0.
                uvs.push_back({(corner[0] + 1) / 2, (1 - corner[1]) / 2});
            }
            // The two triangles split the quad along its first-to-third diagonal, both keeping the
            // corners' counter-clockwise order.
            triangles.push_back({first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
            triangles.push_back({first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
        }
    }
    // Set 0 is the UV set that UpdateTangentSpace reads, and every list has one entry per vertex,
    // as that method requires.
    Ref<nif::NiTriShapeData> data = Make<nif::NiTriShapeData>();
    data->SetVertices(positions);
    data->SetNormals(normals);
    data->SetUVSet(0, uvs);
    data->SetTriangles(triangles);
    return data;
}

Ref<nif::NiTexturingProperty> Texture(const std::string& fileName)
{
    Ref<nif::NiSourceTexture> source = Make<nif::NiSourceTexture>();
    source->SetExternalTexture(fileName);
    nif::TexDesc base;
    base.source = source;
    Ref<nif::NiTexturingProperty> texturing = Make<nif::NiTexturingProperty>();
    // Only the base-map slot is filled and flagged as present; the texture is referenced by file
    // name, not embedded.
    texturing->SetTexture(nif::NiTexturingProperty::BASE_MAP, base);
    texturing->SetHasTexture(nif::NiTexturingProperty::BASE_MAP, true);
    return texturing;
}

Ref<nif::NiMaterialProperty> Material(nif::Color3 diffuse)
{
    Ref<nif::NiMaterialProperty> material = Make<nif::NiMaterialProperty>();
    // Ambient follows diffuse and specular is black, so the material adds no highlight.
    material->ambientColor = diffuse;
    material->diffuseColor = diffuse;
    material->specularColor = {0, 0, 0};
    return material;
}

// A Morrowind shape: texture and material, as the game's models carry them.
Ref<nif::NiTriShape> Shape(const std::string& name, Ref<nif::NiTriShapeData> data, const std::string& texture)
{
    Ref<nif::NiTriShape> shape = Make<nif::NiTriShape>();
    shape->SetName(name);
    shape->SetData(std::move(data));
    shape->AddProperty(Texture(texture));
    shape->AddProperty(Material({1, 1, 1}));
    return shape;
}

Ref<nif::NiNode> Node(const std::string& name)
{
    Ref<nif::NiNode> node = Make<nif::NiNode>();
    node->SetName(name);
    return node;
}

void WriteMorrowind(const fs::path& path, const Ref<nif::NiNode>& root)
{
    // Written with the Morrowind file info, which makes these files the conversion's sources.
    nif::WriteNifTree(path.string(), root, nif::MorrowindInfo());
}

void WriteCrate(const fs::path& path)
{
    Ref<nif::NiNode> root = Node("Crate");
    root->AddChild(Shape("Planks", Box({0, 0, 20}, {20, 20, 20}), "tx_vantrel_crate.tga"));
    // The bands share the planks' centre but reach 0.5 further out in x and y and span only z 17
    // to 23, so they wrap the crate's middle.
    root->AddChild(Shape("Bands", Box({0, 0, 20}, {20.5f, 20.5f, 3}), "tx_vantrel_band.tga"));
    // The game's own collision box; the conversion drops it.
    Ref<nif::RootCollisionNode> collision = Make<nif::RootCollisionNode>();
    // Made with Make rather than Shape, so the hull carries no texture or material.
    Ref<nif::NiTriShape> hull = Make<nif::NiTriShape>();
    hull->SetName("CollisionBox");
    hull->SetData(Box({0, 0, 20}, {20, 20, 20}));
    collision->AddChild(hull);
    root->AddChild(collision);
    WriteMorrowind(path, root);
}

void WriteLantern(const fs::path& path)
{
    Ref<nif::NiNode> root = Node("Lantern");
    // The frame spans z 0 to 2 and the handle z 18 to 20; the pane below fills z 2 to 18 between
    // them.
    root->AddChild(Shape("Frame", Box({0, 0, 1}, {6, 6, 1}), "tx_vantrel_iron.tga"));
    root->AddChild(Shape("Handle", Box({0, 0, 19}, {1, 4, 1}), "tx_vantrel_iron.tga"));

    // Shapes below this node inherit its blending.
    Ref<nif::NiNode> glass = Node("Glass");
    // The alpha property sits on the Glass node, not on the pane, so the pane has it only through
    // its parent.
    Ref<nif::NiAlphaProperty> alpha = Make<nif::NiAlphaProperty>();
    alpha->SetFlags(0x00ED);  // blend source alpha over the inverse
    alpha->SetTestThreshold(0);
    glass->AddProperty(alpha);
    Ref<nif::NiTriShape> pane = Shape("Pane", Box({0, 0, 10}, {5, 5, 8}), "tx_vantrel_glass.tga");
    glass->AddChild(pane);
    root->AddChild(glass);
    WriteMorrowind(path, root);
}

void WriteWindmill(const fs::path& path)
{
    Ref<nif::NiNode> root = Node("Windmill");
    // The tower spans z 0 to 120 and y -15 to 15.
    root->AddChild(Shape("Tower", Box({0, 0, 60}, {15, 15, 60}), "tx_vantrel_wood.tga"));

    Ref<nif::NiNode> sails = Node("Sails");
    // y = -17 puts the sails' hub 2 units in front of the tower's -y face, at height 100.
    sails->translation = {0, -17, 100};
    for (int i = 0; i < 4; ++i) {
        // The arms sit a quarter turn apart, at angles 0, π/2, π and 3π/2.
        const float angle = static_cast<float>(i) * 3.14159265f / 2;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        Ref<nif::NiNode> arm = Node("Arm" + std::to_string(i));
        // Entries [0][0], [0][2], [2][0] and [2][2] form a rotation in the x-z plane, that is,
        // about y, the axis from the hub toward the tower.
        arm->rotation.m[0][0] = c;
        arm->rotation.m[0][2] = -s;
        arm->rotation.m[2][0] = s;
        arm->rotation.m[2][2] = c;
        // Each sail is a thin slab (y half-extent 0.5) reaching from 3 to 47 along the arm's z, so
        // the arm's rotation swings it around the hub.
        arm->AddChild(Shape("Sail" + std::to_string(i), Box({0, 0, 25}, {6, 0.5f, 22}), "tx_vantrel_sail.tga"));
        sails->AddChild(arm);
    }

    // One turn about the axis facing the viewer in eight seconds.
    Ref<nif::NiKeyframeData> keys = Make<nif::NiKeyframeData>();
    keys->rotationType = nif::LINEAR_KEY;
    for (int step = 0; step <= 4; ++step) {
        // `half` is half the turning angle. Steps 0 to 4 give 0 to π, which is a full turn, keyed
        // at times 0, 2, 4, 6 and 8.
        const float half = static_cast<float>(step) * 3.14159265f / 4;
        nif::QuatKey key;
        key.time = 2.0f * static_cast<float>(step);
        // The fifth key has the same orientation as the first, since q and -q are the same
        // rotation. A loop from time 8 back to 0 therefore continues the turn without a jump.
        key.value = {std::cos(half), 0, std::sin(half), 0};
        keys->quaternionKeys.push_back(key);
    }
    Ref<nif::NiKeyframeController> turn = Make<nif::NiKeyframeController>();
    turn->flags = 0x8;  // active, looping
    turn->startTime = 0;
    // The stop time equals the last key's time, so one loop plays the whole turn.
    turn->stopTime = 8;
    turn->data = keys;
    // The controller and the node point at each other: the controller targets the sails node and
    // the node lists the controller.
    turn->SetTarget(sails);
    sails->SetController(turn);
    root->AddChild(sails);
    WriteMorrowind(path, root);
}

void WriteTemplate(const fs::path& path)
{
    Ref<nif::BSShaderTextureSet> textures = Make<nif::BSShaderTextureSet>();
    // Nine slots: the first two get a diffuse map and a normal map, and the rest stay empty.
    textures->SetTextures({"textures\\vantrel\\template.dds", "textures\\vantrel\\template_n.dds", "", "", "", "", "",
                           "", ""});
    Ref<nif::BSLightingShaderProperty> shader = Make<nif::BSLightingShaderProperty>();
    shader->SetTextureSet(textures);
    Ref<nif::NiAlphaProperty> alpha = Make<nif::NiAlphaProperty>();
    alpha->SetFlags(0x12ED);  // blend and test
    alpha->SetTestThreshold(128);

    Ref<nif::NiTriShape> shape = Make<nif::NiTriShape>();
    shape->SetName("TemplateShape");
    shape->SetData(Box({0, 0, 0}, {1, 1, 1}));
    // The shader goes in the first property slot and the alpha property in the second.
    shape->SetBSProperty(0, shader);
    shape->SetBSProperty(1, alpha);

    Ref<nif::BSXFlags> bsx = Make<nif::BSXFlags>();
    bsx->SetName("BSX");
    bsx->SetData(2);
    Ref<nif::BSFadeNode> root = Make<nif::BSFadeNode>();
    root->SetName("Template");
    root->AddExtraData(bsx);
    root->AddChild(shape);
    // Written with the Skyrim file info, unlike the Morrowind models.
    nif::WriteNifTree(path.string(), root, nif::SkyrimInfo());
}

void Put32(std::string& out, uint32_t value)
{
    // Writes the least significant byte first, so 124 becomes the bytes 7C 00 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 4 x 4 texture of one colour: uncompressed 32-bit DDS.
void WriteDds(const fs::path& path, uint8_t r, uint8_t g, uint8_t b)
{
    // The 4-byte magic plus the 124-byte header make 128 bytes before the pixels.
    std::string out = "DDS ";
    Put32(out, 124);                          // header size
    Put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
    Put32(out, 4);                            // height
    Put32(out, 4);                            // width
    Put32(out, 16);                           // bytes per row
    Put32(out, 0);                            // depth
    Put32(out, 0);                            // mipmaps
    // Eleven reserved words.
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);                           // pixel format size
    Put32(out, 0x41);                         // RGB with alpha
    Put32(out, 0);                            // no FourCC
    Put32(out, 32);                           // bits per pixel
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, 0x1000);                       // a texture
    // Four zero words end the 124-byte header.
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    // Sixteen 32-bit pixels make the 4 x 4 image. Each is laid out to match the masks above: alpha
    // in the top byte, then red, green and blue. Alpha is always opaque.
    for (int i = 0; i < 16; ++i)
        Put32(out, 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // The stream state reports both a failed open and a failed write.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteGame(const fs::path& game)
{
    // Data\Textures under the game folder, the Data folder that GameFileExists looks in.
    const fs::path textures = game / "Data" / "Textures" / "vantrel";
    // create_directories makes every missing level and does nothing for levels that already exist,
    // so reruns over the same OUTDIR work.
    fs::create_directories(textures);
    struct Colour
    {
        const char* name;
        uint8_t r, g, b;
        bool normalMap;
    };
    // The bands and the sails have no normal map: the log names them.
    const Colour colours[] = {
        {"tx_vantrel_crate", 150, 110, 60, true},  {"tx_vantrel_band", 90, 90, 95, false},
        {"tx_vantrel_iron", 60, 60, 65, true},     {"tx_vantrel_glass", 200, 220, 140, true},
        {"tx_vantrel_wood", 120, 80, 40, true},    {"tx_vantrel_sail", 230, 225, 210, false},
    };
    for (const Colour& c : colours) {
        // Each entry writes name.dds, plus name_n.dds only when normalMap is set.
        WriteDds(textures / (std::string(c.name) + ".dds"), c.r, c.g, c.b);
        if (c.normalMap)
            WriteDds(textures / (std::string(c.name) + "_n.dds"), 128, 128, 255);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for a wrong argument count, 1 for any exception below, and 0 on success.
    if (argc != 2) {
        std::cerr << "usage: vantrel-examples OUTDIR\n";
        return 2;
    }
    try {
        const fs::path out = argv[1];
        // Both model folders exist before any file is written; WriteGame makes its own.
        fs::create_directories(out / "Morrowind");
        fs::create_directories(out / "Templates");
        // Each writer builds its tree and writes it at once. A failure throws and skips the
        // remaining files, leaving earlier ones in place.
        WriteCrate(out / "Morrowind" / "crate.nif");
        WriteLantern(out / "Morrowind" / "lantern.nif");
        WriteWindmill(out / "Morrowind" / "windmill.nif");
        WriteTemplate(out / "Templates" / "vantrel_template.nif");
        WriteGame(out / "Skyrim");
    } catch (const std::exception& e) {
        std::cerr << "vantrel-examples: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
