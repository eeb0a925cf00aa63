/*
 * Builds small NIF scene graphs in memory for tests and writes them to disk in either game's form.
 * TriangleData supplies the geometry, Shape wraps it with properties, and Node gathers objects as
 * children. The property helpers make the alpha, texturing, string and lighting-shader blocks.
 * TemplateShape and TemplateRoot put these together into a Skyrim template tree. WriteMorrowind
 * and WriteSkyrim serialise any root with the matching game's header info.
 */
#include "support/Models.h"

namespace vantreltest {

nif::Ref<nif::NiTriShapeData> TriangleData()
{
    nif::Ref<nif::NiTriShapeData> data = nif::Make<nif::NiTriShapeData>();
    // The three corners lie in the z = 0 plane, so every normal points along +z, and each UV
    // repeats its vertex's x and y.
    data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    data->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    data->SetUVSet(0, {{0, 0}, {1, 0}, {0, 1}});
    // The triangle's indices 0, 1 and 2 refer to the three vertices above, in that order.
    data->SetTriangles({{0, 1, 2}});
    return data;
}

// The properties are taken by value and moved into the shape, so the caller's vector is not copied
// a second time.
nif::Ref<nif::NiTriShape> Shape(const std::string& name, std::vector<nif::Ref<nif::NiProperty>> properties)
{
    nif::Ref<nif::NiTriShape> shape = nif::Make<nif::NiTriShape>();
    shape->SetName(name);
    // Each shape gets the result of its own TriangleData() call rather than one shared data block.
    shape->SetData(TriangleData());
    shape->SetProperties(std::move(properties));
    return shape;
}

nif::Ref<nif::NiNode> Node(const std::string& name, const std::vector<nif::Ref<nif::NiAVObject>>& children)
{
    nif::Ref<nif::NiNode> node = nif::Make<nif::NiNode>();
    node->SetName(name);
    for (const nif::Ref<nif::NiAVObject>& child : children)
        node->AddChild(child);
    return node;
}

nif::Ref<nif::NiAlphaProperty> Alpha(uint16_t flags, uint8_t threshold)
{
    nif::Ref<nif::NiAlphaProperty> alpha = nif::Make<nif::NiAlphaProperty>();
    alpha->SetFlags(flags);
    alpha->SetTestThreshold(threshold);
    return alpha;
}

// Only the base-map slot is filled; its source names an external texture file instead of holding
// pixel data.
nif::Ref<nif::NiTexturingProperty> Texturing(const std::string& baseFileName)
{
    nif::Ref<nif::NiSourceTexture> source = nif::Make<nif::NiSourceTexture>();
    source->SetExternalTexture(baseFileName);
    nif::TexDesc base;
    base.source = source;
    nif::Ref<nif::NiTexturingProperty> texturing = nif::Make<nif::NiTexturingProperty>();
    texturing->SetTexture(nif::NiTexturingProperty::BASE_MAP, base);
    return texturing;
}

nif::Ref<nif::NiStringExtraData> StringExtra(const std::string& text)
{
    nif::Ref<nif::NiStringExtraData> extra = nif::Make<nif::NiStringExtraData>();
    extra->SetData(text);
    return extra;
}

nif::Ref<nif::BSLightingShaderProperty> LightingShader(const std::vector<std::string>& textures)
{
    nif::Ref<nif::BSShaderTextureSet> textureSet = nif::Make<nif::BSShaderTextureSet>();
    textureSet->SetTextures(textures);
    nif::Ref<nif::BSLightingShaderProperty> shader = nif::Make<nif::BSLightingShaderProperty>();
    shader->SetTextureSet(textureSet);
    return shader;
}

nif::Ref<nif::NiTriShape> TemplateShape(const std::vector<std::string>& textures)
{
    nif::Ref<nif::NiTriShape> shape = Shape("TemplateShape");
    // The lighting shader goes into BS property slot 0, not into the ordinary property list, which
    // stays empty.
    shape->SetBSProperty(0, LightingShader(textures));
    return shape;
}

nif::Ref<nif::BSFadeNode> TemplateRoot()
{
    nif::Ref<nif::BSXFlags> bsx = nif::Make<nif::BSXFlags>();
    // The flags block is attached to the root as extra data and carries the name "BSX".
    bsx->SetName("BSX");
    bsx->SetData(2);

    nif::Ref<nif::BSFadeNode> root = nif::Make<nif::BSFadeNode>();
    root->SetName("TemplateRoot");
    root->AddExtraData(bsx);
    root->AddChild(TemplateShape());
    return root;
}

void WriteMorrowind(const std::filesystem::path& path, const nif::Ref<nif::NiObject>& root)
{
    // The two writers differ only in the header info they pass, so the same tree can be written in
    // either game's form.
    nif::WriteNifTree(path.string(), root, nif::MorrowindInfo());
}

void WriteSkyrim(const std::filesystem::path& path, const nif::Ref<nif::NiObject>& root)
{
    nif::WriteNifTree(path.string(), root, nif::SkyrimInfo());
}

}  // namespace vantreltest
