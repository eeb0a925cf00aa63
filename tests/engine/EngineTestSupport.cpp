#include "EngineTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace enginetest {

nif::Ref<nif::NiNode> Node(const std::string& name, const std::vector<nif::Ref<nif::NiAVObject>>& children)
{
    nif::Ref<nif::NiNode> node = nif::Make<nif::NiNode>();
    node->SetName(name);
    for (const nif::Ref<nif::NiAVObject>& child : children)
        node->AddChild(child);
    return node;
}

nif::Ref<nif::NiTriShape> Shape(const std::string& name)
{
    nif::Ref<nif::NiTriShapeData> data = nif::Make<nif::NiTriShapeData>();
    data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    data->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    data->SetUVSet(0, {{0, 0}, {1, 0}, {0, 1}});
    data->SetTriangles({{0, 1, 2}});
    nif::Ref<nif::NiTriShape> shape = nif::Make<nif::NiTriShape>();
    shape->SetName(name);
    shape->SetData(data);
    return shape;
}

nif::Ref<nif::NiAlphaProperty> Alpha(uint16_t flags, uint8_t threshold)
{
    nif::Ref<nif::NiAlphaProperty> alpha = nif::Make<nif::NiAlphaProperty>();
    alpha->SetFlags(flags);
    alpha->SetTestThreshold(threshold);
    return alpha;
}

nif::Ref<nif::NiTexturingProperty> Texturing(const std::string& baseFileName)
{
    nif::Ref<nif::NiSourceTexture> source = nif::Make<nif::NiSourceTexture>();
    source->SetExternalTexture(baseFileName);
    nif::TexDesc base;
    base.source = source;
    nif::Ref<nif::NiTexturingProperty> texturing = nif::Make<nif::NiTexturingProperty>();
    texturing->SetTexture(nif::NiTexturingProperty::BASE_MAP, base);
    texturing->SetHasTexture(nif::NiTexturingProperty::BASE_MAP, true);
    return texturing;
}

nif::Ref<nif::NiStringExtraData> StringExtra(const std::string& text)
{
    nif::Ref<nif::NiStringExtraData> extra = nif::Make<nif::NiStringExtraData>();
    extra->SetData(text);
    return extra;
}

nif::Ref<nif::BSFadeNode> TemplateRoot()
{
    nif::Ref<nif::BSShaderTextureSet> textures = nif::Make<nif::BSShaderTextureSet>();
    textures->SetTextures({"textures\\t\\tmpl.dds", "textures\\t\\tmpl_n.dds", "", "", "", "", "", "", ""});
    nif::Ref<nif::BSLightingShaderProperty> shader = nif::Make<nif::BSLightingShaderProperty>();
    shader->SetTextureSet(textures);
    nif::Ref<nif::NiTriShape> shape = Shape("TemplateShape");
    shape->SetBSProperty(0, shader);

    nif::Ref<nif::BSXFlags> bsx = nif::Make<nif::BSXFlags>();
    bsx->SetName("BSX");
    bsx->SetData(2);

    nif::Ref<nif::BSFadeNode> root = nif::Make<nif::BSFadeNode>();
    root->SetName("TemplateRoot");
    root->AddExtraData(bsx);
    root->AddChild(shape);
    return root;
}

void WriteMorrowind(const std::string& path, const nif::Ref<nif::NiObject>& root)
{
    nif::WriteNifTree(path, root, nif::MorrowindInfo());
}

void WriteSkyrim(const std::string& path, const nif::Ref<nif::NiObject>& root)
{
    nif::WriteNifTree(path, root, nif::SkyrimInfo());
}

nif::Ref<nif::NiNode> ReadNode(const std::string& path, nif::NifInfo* info)
{
    return nif::DynamicCast<nif::NiNode>(nif::ReadNifTree(path, info));
}

nif::Ref<nif::NiNode> WithChildList(const nif::Ref<nif::NiNode>& root, const nif::Ref<nif::NiNode>& parent,
                                    const std::vector<nif::Ref<nif::NiAVObject>>& children)
{
    const nif::NifInfo info = nif::MorrowindInfo();
    const std::vector<nif::Ref<nif::NiObject>> blocks = nif::CollectBlocks(root, info);
    auto indexOf = [&](const nif::Ref<nif::NiAVObject>& object) {
        for (size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i] == object)
                return static_cast<uint32_t>(i);
        throw std::logic_error("object not in the tree");
    };
    const std::vector<nif::Ref<nif::NiAVObject>> current = parent->GetChildren();
    if (current.size() != children.size())
        throw std::logic_error("the child count must stay");
    std::vector<uint32_t> before{static_cast<uint32_t>(current.size())};
    std::vector<uint32_t> after = before;
    for (size_t i = 0; i < current.size(); ++i) {
        before.push_back(indexOf(current[i]));
        after.push_back(indexOf(children[i]));
    }

    // Links are little-endian 32-bit block indices behind the count.
    std::vector<uint8_t> bytes = nif::WriteNifTree(root, info);
    const size_t size = before.size() * sizeof(uint32_t);
    const auto* pattern = reinterpret_cast<const uint8_t*>(before.data());
    auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + size);
    if (at == bytes.end() || std::search(at + 1, bytes.end(), pattern, pattern + size) != bytes.end())
        throw std::logic_error("child list not found once");
    std::memcpy(&*at, after.data(), size);
    return nif::DynamicCast<nif::NiNode>(nif::ReadNifTree(bytes, "rewired.nif"));
}

std::vector<std::string> ChildNames(const nif::Ref<nif::NiNode>& node)
{
    std::vector<std::string> names;
    for (const nif::Ref<nif::NiAVObject>& child : node->GetChildren())
        names.push_back(child ? child->GetName() : "(empty)");
    return names;
}

std::vector<std::string> Texts(const std::vector<LogLine>& lines)
{
    std::vector<std::string> texts;
    for (const LogLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

fs::path TestData()
{
    return fs::path(VANTREL_SHARED_DIR) / "testdata";
}

std::string MissingForRealModels(const fs::path& templ)
{
    if (!fs::is_directory(TestData() / "morrowind") || !fs::exists(templ))
        return "no test models at " + TestData().string();
    return {};
}

std::string MissingChecker()
{
#ifdef _WIN32
    return "the NIF checker does not run from a Windows program";
#else
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        return "python3 is needed for the checker";
    return {};
#endif
}

std::string TemplateTestName(const testing::TestParamInfo<const char*>& info)
{
    const std::string name = info.param;
    return name.substr(9, name.size() - 13);
}

std::vector<fs::path> MorrowindModels()
{
    std::vector<fs::path> models;
    for (const fs::directory_entry& entry : fs::directory_iterator(TestData() / "morrowind"))
        if (entry.path().extension() == ".nif")
            models.push_back(entry.path());
    std::sort(models.begin(), models.end());
    return models;
}

}  // namespace enginetest
