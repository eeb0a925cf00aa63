// Shapes converted as part of whole models, slot by slot.
#include <algorithm>
#include <map>
#include <set>

#include "EngineTestSupport.h"
#include "support/RealModels.h"

namespace enginetest {
namespace {

using nif::Ref;

// Every shape below `node`, by name.
void CollectShapes(const Ref<nif::NiNode>& node, std::map<std::string, Ref<nif::NiTriShape>>& shapes)
{
    // Recurses into child nodes. A later shape with the same name replaces an earlier one in the
    // map, and children that are neither shapes nor nodes are skipped.
    for (const Ref<nif::NiAVObject>& child : node->GetChildren()) {
        if (const auto shape = nif::DynamicCast<nif::NiTriShape>(child))
            shapes[shape->GetName()] = shape;
        else if (const auto inner = nif::DynamicCast<nif::NiNode>(child))
            CollectShapes(inner, shapes);
    }
}

// Expected state of one converted shape. Zero alpha values apply only when the shape has no alpha
// property in slot 1.
struct Expected {
    std::string slot0, slot1;  // "shader", "alpha" or ""
    std::string diffuse;       // texture set entry 0 of the shader
    uint16_t alphaFlags = 0;
    uint8_t alphaThreshold = 0;
    bool vertexColours = false;
};

// The whole conversion runs twice, once with a template shape that has no alpha property and once
// with one whose alpha sits in slot 1.
TEST(ShapesInModel, SlotsFollowOwnAndInheritedAlpha)
{
    for (const bool templateAlpha : {false, true}) {
        SCOPED_TRACE(templateAlpha ? "template with alpha" : "template without alpha");
        TempDir dir;
        const std::string source = dir.File("source.nif");
        const std::string templ = dir.File("template.nif");
        const std::string destination = dir.File("out.nif");

        // Root
        //   Top:   texturing, own alpha         (no alpha handed down)
        //   Glass: alpha node, texturing property of its own
        //     Pane:  texturing                  (gets a new alpha)
        //     Frame: own alpha, then texturing  (reordered)
        //     Inner: plain node
        //       Deep: no property               (gets a new alpha only)
        //   Plain: plain node
        //     Wood:  texturing, material
        auto glass = Node("Glass", {Shape("Pane", {Texturing("Textures\\pane.tga")}),
                                    Shape("Frame", {Alpha(kOwnAlphaFlags, kOwnThreshold), Texturing("frame.bmp")}),
                                    Node("Inner", {Shape("Deep")})});
        // The Glass node's texturing and alpha properties are what Pane, Frame and the nested Deep
        // are expected to inherit.
        glass->SetProperties({Texturing("glassnode.tga"), Alpha(kNodeAlphaFlags, kNodeThreshold)});
        auto root = Node("Root", {Shape("Top", {Texturing("top.tga"), Alpha(kOwnAlphaFlags, kOwnThreshold)}),
                                  glass,
                                  Node("Plain", {Shape("Wood", {Texturing("w\\wood.tga"),
                                                                nif::Make<nif::NiMaterialProperty>()})})});
        WriteMorrowind(source, root);

        auto templateRoot = TemplateRoot();
        if (templateAlpha) {
            auto templateShape = nif::DynamicCast<nif::NiTriShape>(templateRoot->GetChildren().at(0));
            // Slot 1 of the first template shape is where the template's alpha sits; when it is
            // present, its values are expected to replace both the inherited and the shapes' own
            // alpha values.
            templateShape->SetBSProperty(1, Alpha(kTemplateAlphaFlags, kTemplateThreshold));
        }
        WriteSkyrim(templ, templateRoot);

        Hespin::VantrelUtility engine;
        // Each texture keeps only its file name, gets a .dds extension and has this prefix added,
        // so "Textures\\pane.tga" becomes "textures\\x\\pane.dds".
        engine.SetTexturePath("textures\\x\\");
        ASSERT_EQ(engine.ConvertNif(source, destination, templ), Hespin::ConvertResult::Success);

        std::map<std::string, Ref<nif::NiTriShape>> shapes;
        CollectShapes(ReadNode(destination), shapes);

        // With template alpha, even Top's own alpha values give way, as its entry below shows.
        const uint16_t inheritedFlags = templateAlpha ? kTemplateAlphaFlags : kNodeAlphaFlags;
        const uint8_t inheritedThreshold = templateAlpha ? kTemplateThreshold : kNodeThreshold;
        // Deep has no texturing, so slot 0 stays empty but it still gets an alpha. Wood has no
        // alpha from any source, so slot 1 stays empty and it has no vertex colours.
        const std::map<std::string, Expected> expected = {
            {"Top", {"shader", "alpha", "textures\\x\\top.dds", templateAlpha ? kTemplateAlphaFlags : kOwnAlphaFlags,
                     templateAlpha ? kTemplateThreshold : kOwnThreshold, true}},
            {"Pane", {"shader", "alpha", "textures\\x\\pane.dds", inheritedFlags, inheritedThreshold, true}},
            {"Frame", {"shader", "alpha", "textures\\x\\frame.dds", inheritedFlags, inheritedThreshold, true}},
            {"Deep", {"", "alpha", "", inheritedFlags, inheritedThreshold, true}},
            {"Wood", {"shader", "", "textures\\x\\wood.dds", 0, 0, false}},
        };
        ASSERT_EQ(shapes.size(), expected.size());
        for (const auto& [name, want] : expected) {
            SCOPED_TRACE(name);
            const Ref<nif::NiTriShape> shape = shapes.at(name);
            // The old property list is expected to be empty once the properties have moved to the
            // two slots.
            EXPECT_TRUE(shape->GetProperties().empty());
            EXPECT_EQ(shape->GetFlags(), 14u);

            const auto shader = nif::DynamicCast<nif::BSLightingShaderProperty>(shape->GetBSProperty(0));
            const auto alpha = nif::DynamicCast<nif::NiAlphaProperty>(shape->GetBSProperty(1));
            EXPECT_EQ(static_cast<bool>(shader), want.slot0 == "shader");
            // This second check fails if slot 0 holds any other kind of property, not only when it
            // is missing.
            EXPECT_EQ(static_cast<bool>(shape->GetBSProperty(0)), want.slot0 != "");
            EXPECT_EQ(static_cast<bool>(alpha), want.slot1 == "alpha");
            EXPECT_EQ(static_cast<bool>(shape->GetBSProperty(1)), want.slot1 != "");
            if (shader) {
                ASSERT_TRUE(shader->GetTextureSet());
                const auto textures = shader->GetTextureSet()->GetTextures();
                ASSERT_EQ(textures.size(), 9u);
                EXPECT_EQ(textures[0], want.diffuse);
                // The normal map name drops the four-character ".dds" and appends "_n.dds", so
                // "textures\\x\\top.dds" gives "textures\\x\\top_n.dds".
                EXPECT_EQ(textures[1], want.diffuse.substr(0, want.diffuse.size() - 4) + "_n.dds");
                // Vertex colours on the template's shader: a shape with
                // alpha keeps the flag, one without loses it (handling 0).
                EXPECT_EQ((shader->GetShaderFlags2() & nif::SLSF2_VERTEX_COLORS) != 0, want.vertexColours);
            }
            if (alpha) {
                EXPECT_EQ(alpha->GetFlags(), want.alphaFlags);
                EXPECT_EQ(alpha->GetTestThreshold(), want.alphaThreshold);
            }
            const auto data = shape->GetData();
            ASSERT_TRUE(data);
            // Only shapes with alpha keep vertex colours. Tangents and binormals are expected for
            // every shape, three of each.
            EXPECT_EQ(data->GetColors().size(), want.vertexColours ? 3u : 0u);
            EXPECT_EQ(data->GetTangents().size(), 3u);
            EXPECT_EQ(data->GetBinormals().size(), 3u);
        }
    }
}

// Notes every source shape with a texturing property and whether it came out
// with a lighting shader that has a texture set.
class ShaderCheckingEngine : public Hespin::VantrelUtility {
public:
    // Wraps the normal shape conversion and records whether each textured source shape came out
    // with a lighting shader that has a texture set.
    Ref<nif::NiTriShape> ConvertTriShape(const Ref<nif::NiTriShape>& shape, const Ref<nif::NiTriShape>& templateShape,
                                         const Ref<nif::NiAlphaProperty>& alpha) override
    {
        const auto properties = shape->GetProperties();
        // This is decided before conversion, because the converted shape no longer carries its old
        // property list.
        const bool textured = std::any_of(properties.begin(), properties.end(),
                                          [](const auto& p) { return nif::IsA<nif::NiTexturingProperty>(p); });
        Ref<nif::NiTriShape> result = VantrelUtility::ConvertTriShape(shape, templateShape, alpha);
        if (textured) {
            // The address identifies the source shape, so a shape converted more than once counts
            // once.
            texturedShapes.insert(shape.Address());
            if (!HasTexturedShader(result))
                withoutShader.push_back(shape->GetName());
        }
        return result;
    }

    static bool HasTexturedShader(const Ref<nif::NiTriShape>& shape)
    {
        // Both slots are searched because the shader could sit in either one.
        for (int16_t slot = 0; slot < 2; ++slot) {
            const auto shader = nif::DynamicCast<nif::BSLightingShaderProperty>(shape->GetBSProperty(slot));
            if (shader && shader->GetTextureSet() && !shader->GetTextureSet()->GetTextures().empty())
                return true;
        }
        return false;
    }

    std::set<const void*> texturedShapes;
    std::vector<std::string> withoutShader;
};

// Shapes of the file that carry a lighting shader with a texture set.
size_t TexturedShapesIn(const std::string& path)
{
    size_t count = 0;
    // Counts every shape block in the written file, wherever it sits in the tree.
    for (const Ref<nif::NiObject>& block : nif::CollectBlocks(nif::ReadNifTree(path), nif::SkyrimInfo())) {
        const auto shape = nif::DynamicCast<nif::NiTriShape>(block);
        if (shape && ShaderCheckingEngine::HasTexturedShader(shape))
            ++count;
    }
    return count;
}

class RealModelsWithTemplate : public testing::TestWithParam<const char*> {};

TEST_P(RealModelsWithTemplate, EveryMorrowindModelConvertsWithThisTemplate)
{
    vantreltest::ConvertEveryMorrowindModel<ShaderCheckingEngine>(
        GetParam(), [](const ShaderCheckingEngine& engine, const std::string& name, const std::string& destination) {
            for (const std::string& shape : engine.withoutShader)
                ADD_FAILURE() << name << ": textured shape '" << shape << "' has no shader with a texture set";
            // Each distinct textured source shape must match exactly one textured shape in the
            // output, so a shader lost or added elsewhere changes the count.
            EXPECT_EQ(TexturedShapesIn(destination), engine.texturedShapes.size()) << name;
        });
}

// Runs the check once for each template listed in kRealModelTemplates, each time under the name
// TemplateTestName gives it.
INSTANTIATE_TEST_SUITE_P(SkyrimTemplates, RealModelsWithTemplate, testing::ValuesIn(vantreltest::kRealModelTemplates),
                         vantreltest::TemplateTestName);

}  // namespace
}  // namespace enginetest
