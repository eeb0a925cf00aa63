/*
 * Tests ConvertTriShape, which turns one shape, its data and its properties into the Skyrim
 * layout, using a template shape and an alpha handed down from its node. TestEngine fakes the game
 * folder with a set of paths and keeps every reported message, so tests can check which textures
 * were logged as used and which were recorded as missed. MakeTemplate and MakeShape build fresh
 * inputs for each case. SlotKind, ShaderIn, AlphaIn and TexturesIn read the result back from the
 * shape's two BS property slots. Most tests are case tables: texture naming, slot order, alpha
 * values, vertex colours, tangent space, and templates or textures that are incomplete.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Hespin::LogType;
using nif::Ref;
using namespace std::string_literals;

// An engine whose game folder holds exactly `existing`, and which keeps every
// message in order.
class TestEngine : public Hespin::VantrelUtility {
public:
    std::set<std::string> existing;
    std::vector<std::pair<LogType, std::string>> messages;

    // Lookups are exact string matches, so case and separators must equal the path the engine
    // builds.
    bool GameFileExists(std::string path) override { return existing.count(path) != 0; }
    void ReportMessage(LogType type, std::string text) override
    {
        // Recorded before the base handler runs, in the order the messages are sent.
        messages.emplace_back(type, text);
        VantrelUtility::ReportMessage(type, std::move(text));
    }
    std::vector<std::string> Texts(LogType type) const
    {
        // Keeps only messages of the given type, in their original order.
        std::vector<std::string> result;
        for (const auto& [t, text] : messages)
            if (t == type)
                result.push_back(text);
        return result;
    }
};

// Nine entries with three filled; conversion writes only entries 0 and 1, so the rest must come
// through unchanged.
const std::vector<std::string> kTemplateTextures = {"tmpl\\d.dds", "tmpl\\d_n.dds", "", "", "tmpl\\env.dds",
                                                    "", "", "", ""};

struct TemplateOptions {
    bool shader = true;
    bool textureSet = true;
    std::uint32_t shaderFlags2 = 0x8021;  // vertex colours on
    // When set, the template also carries an alpha property.
    bool alpha = false;
};

// Copied onto the converted shape's data, which shows the value came from the template.
constexpr std::uint16_t kTemplateConsistency = 0x4000;
// A template's shape with kTemplateTextures: its shader (slot 0) and texture
// set as asked, and an alpha property in the next slot when asked.
Ref<nif::NiTriShape> MakeTemplate(const TemplateOptions& options = {})
{
    auto shape = vantreltest::TemplateShape(kTemplateTextures);
    shape->GetData()->SetConsistencyFlags(kTemplateConsistency);
    auto shader = nif::DynamicCast<nif::BSLightingShaderProperty>(shape->GetBSProperty(0));
    shader->SetShaderFlags2(options.shaderFlags2);
    // The converted shader is checked for this value, which shows the template shader's settings
    // are copied.
    shader->glossiness = 42.0f;
    // Without a texture set, or below without a shader, the template offers no textures to copy.
    if (!options.textureSet)
        shader->SetTextureSet(nullptr);
    if (!options.shader)
        shape->SetBSProperty(0, nullptr);
    if (options.alpha)
        shape->SetBSProperty(options.shader ? 1 : 0, Alpha(kTemplateAlphaFlags, kTemplateThreshold));
    return shape;
}

// A one-triangle shape with normals and UVs, a collision object and the
// given properties.
Ref<nif::NiTriShape> MakeShape(std::vector<Ref<nif::NiProperty>> properties = {}, bool vertexColors = false)
{
    auto shape = vantreltest::Shape("Shape", std::move(properties));
    // These flags read 14 after conversion.
    shape->SetFlags(0x0004);
    // A collision object that conversion must detach.
    shape->SetCollisionObject(nif::Make<nif::NiCollisionObject>());
    if (vertexColors)
        shape->GetData()->SetVertexColors(std::vector<nif::Color4>(3, nif::Color4{0.5f, 0.25f, 0.125f, 1.0f}));
    return shape;
}

// "shader", "alpha", "" or the exact type name of whatever else a slot holds.
std::string SlotKind(const Ref<nif::NiTriShape>& shape, std::int16_t slot)
{
    const Ref<nif::NiProperty> property = shape->GetBSProperty(slot);
    if (!property)
        return "";
    if (property->GetTypeName() == "BSLightingShaderProperty")
        return "shader";
    if (property->GetTypeName() == "NiAlphaProperty")
        return "alpha";
    return property->GetTypeName();
}

Ref<nif::BSLightingShaderProperty> ShaderIn(const Ref<nif::NiTriShape>& shape, std::int16_t slot)
{
    return nif::DynamicCast<nif::BSLightingShaderProperty>(shape->GetBSProperty(slot));
}

Ref<nif::NiAlphaProperty> AlphaIn(const Ref<nif::NiTriShape>& shape, std::int16_t slot)
{
    return nif::DynamicCast<nif::NiAlphaProperty>(shape->GetBSProperty(slot));
}

std::vector<std::string> TexturesIn(const Ref<nif::NiTriShape>& shape, std::int16_t slot)
{
    // Empty when the slot holds no shader or the shader has no texture set.
    const auto shader = ShaderIn(shape, slot);
    if (!shader || !shader->GetTextureSet())
        return {};
    return shader->GetTextureSet()->GetTextures();
}

TEST(ConvertTriShape, ShapeAndDataBecomeSkyrimShaped)
{
    TestEngine engine;
    auto shape = MakeShape();
    auto oldCollision = shape->GetCollisionObject();
    const auto data = shape->GetData();

    // The template has no alpha and none is handed in.
    EXPECT_EQ(engine.ConvertTriShape(shape, MakeTemplate(), nullptr), shape);

    // The collision object is removed and its target link cleared.
    EXPECT_FALSE(shape->GetCollisionObject());
    EXPECT_FALSE(oldCollision->GetTarget());
    EXPECT_EQ(shape->GetFlags(), 14u);
    EXPECT_EQ(data->GetConsistencyFlags(), kTemplateConsistency);
    // By default tangents and binormals are computed, one per vertex, and the 0x1000 bit is set in
    // both UV-set fields.
    EXPECT_EQ(data->GetTangents().size(), 3u);
    EXPECT_EQ(data->GetBinormals().size(), 3u);
    EXPECT_EQ(data->GetNumUVSetsField() & 0x1000, 0x1000);
    EXPECT_EQ(data->GetBSNumUVSetsField() & 0x1000, 0x1000);
}

TEST(ConvertTriShape, TangentSpaceOnlyWhenAskedAndComputed)
{
    struct Case {
        const char* name;
        bool option;
        bool triShapeData;
        bool normals;
    };
    // Each case blocks tangent space for one reason: the option off, data of the base
    // NiTriBasedGeomData class, or no normals.
    const Case cases[] = {
        {"option off", false, true, true},
        {"data of another class", true, false, true},
        {"no normals", true, true, false},
    };
    for (const Case& c : cases) {
        TestEngine engine;
        engine.SetUpdateTangentSpace(c.option);
        auto shape = MakeShape();
        if (!c.triShapeData) {
            auto other = nif::Make<nif::NiTriBasedGeomData>();
            other->SetVertices(shape->GetData()->GetVertices());
            shape->SetData(other);
        }
        if (!c.normals)
            shape->GetData()->SetNormals({});
        engine.ConvertTriShape(shape, MakeTemplate(), nullptr);
        const auto data = shape->GetData();
        EXPECT_TRUE(data->GetTangents().empty()) << c.name;
        EXPECT_EQ(data->GetNumUVSetsField() & 0x1000, 0) << c.name;
        EXPECT_EQ(data->GetBSNumUVSetsField() & 0x1000, 0) << c.name;
        // Consistency flags are still copied when tangents are skipped.
        EXPECT_EQ(data->GetConsistencyFlags(), kTemplateConsistency) << c.name;
    }
}

TEST(ConvertTriShape, TextureNamesAreBuiltFromTheBaseTexture)
{
    struct Case {
        std::string texturePath, fileName, diffuse, normalMap;
    };
    const std::string longName(1500, 'x');
    // The base name is taken after the last backslash, or after the last slash when there is none,
    // and appended to the texture path as is. The diffuse name drops the last three characters and
    // adds dds; the normal map drops four and adds _n.dds. For tx.jpeg that gives tx.j + dds =
    // tx.jdds and tx. + _n.dds = tx._n.dds.
    const Case cases[] = {
        {"textures\\m\\", "Textures\\tx_wood.tga", "textures\\m\\tx_wood.dds", "textures\\m\\tx_wood_n.dds"},
        {"textures\\m\\", "data/tx/bark.bmp", "textures\\m\\bark.dds", "textures\\m\\bark_n.dds"},
        {"textures\\m\\", "tx_plain.tga", "textures\\m\\tx_plain.dds", "textures\\m\\tx_plain_n.dds"},
        {"textures\\m\\", "a\\b/c.tga", "textures\\m\\b/c.dds", "textures\\m\\b/c_n.dds"},
        {"textures\\m", "tx_wood.tga", "textures\\mtx_wood.dds", "textures\\mtx_wood_n.dds"},
        {"t\\", "TX.TGA", "t\\TX.dds", "t\\TX_n.dds"},
        {"t\\", "tx.dds", "t\\tx.dds", "t\\tx_n.dds"},
        {"t\\", "tx.jpeg", "t\\tx.jdds", "t\\tx._n.dds"},
        {"t\\", "bark", "t\\bdds", "t\\_n.dds"},
        // A name ends at its first NUL byte, as a C string does.
        {"textures\\m\\", "tx_nul.tga\0"s, "textures\\m\\tx_nul.dds", "textures\\m\\tx_nul_n.dds"},
        {"textures\\m\\", "tx_a.tga\0junk"s, "textures\\m\\tx_a.dds", "textures\\m\\tx_a_n.dds"},
        {"textures\\m\\", "d\\tx.tga\0x\\y.tga"s, "textures\\m\\tx.dds", "textures\\m\\tx_n.dds"},
        // Shorter than what is cut: nothing is left before the new ending.
        {"", "ab", "dds", "_n.dds"},
        // Longer than any fixed buffer: kept whole.
        {"textures\\" + longName + "\\", longName + ".tga", "textures\\" + longName + "\\" + longName + ".dds",
         "textures\\" + longName + "\\" + longName + "_n.dds"},
    };
    for (const Case& c : cases) {
        TestEngine engine;
        engine.SetTexturePath(c.texturePath);
        auto shape = MakeShape({Texturing(c.fileName)});
        engine.ConvertTriShape(shape, MakeTemplate(), nullptr);

        // Only entries 0 and 1 change; the rest keep the template's names.
        std::vector<std::string> expected = kTemplateTextures;
        expected[0] = c.diffuse;
        expected[1] = c.normalMap;
        EXPECT_EQ(TexturesIn(shape, 0), expected) << c.fileName;
        // Only the diffuse name is reported as used, once per conversion.
        EXPECT_EQ(engine.Texts(LogType::TextureUsed), std::vector<std::string>{"Txt-Used: " + c.diffuse}) << c.fileName;
        // With an empty game folder both names are missing; each is kept with a Txt-Missed prefix.
        EXPECT_EQ(engine.GetMissedTextures(),
                  (std::set<std::string>{"Txt-Missed: " + c.diffuse, "Txt-Missed: " + c.normalMap}))
            << c.fileName;
        EXPECT_TRUE(engine.Texts(LogType::Warning).empty()) << c.fileName;
    }
}

TEST(ConvertTriShape, MissingTexturesAreRecordedOnce)
{
    TestEngine engine;
    engine.SetTexturePath("textures\\m\\");
    // tx_a has only its diffuse file and tx_b only its normal map.
    engine.existing = {"textures\\m\\tx_a.dds", "textures\\m\\tx_b_n.dds"};
    auto templateShape = MakeTemplate();
    // tx_a is converted twice against one shared template to check repeated names.
    for (const char* name : {"tx_a.tga", "tx_a.tga", "tx_b.tga"})
        engine.ConvertTriShape(MakeShape({Texturing(name)}), templateShape, nullptr);

    // A used message goes out for each conversion, repeats included.
    EXPECT_EQ(engine.Texts(LogType::TextureUsed),
              (std::vector<std::string>{"Txt-Used: textures\\m\\tx_a.dds", "Txt-Used: textures\\m\\tx_a.dds",
                                        "Txt-Used: textures\\m\\tx_b.dds"}));
    // The used-texture record keeps each name once.
    EXPECT_EQ(engine.GetUsedTextures().size(), 2u);
    // The repeated missing tx_a_n appears once.
    EXPECT_EQ(engine.GetMissedTextures(),
              (std::set<std::string>{"Txt-Missed: textures\\m\\tx_a_n.dds", "Txt-Missed: textures\\m\\tx_b.dds"}));
    EXPECT_TRUE(engine.Texts(LogType::TextureMissed).empty());  // reported by the driver
}

TEST(ConvertTriShape, PropertiesFillTheSlotsInListOrder)
{
    enum Prop { Tex, Alpha, Material };
    struct Case {
        const char* name;
        std::vector<Prop> properties;
        bool alphaArgument;
        bool reorder;
        std::string slot0, slot1;
    };
    // With reordering the shader goes to slot 0 and an alpha to slot 1, leaving a gap when one is
    // absent; without it, properties fill from slot 0 in list order. A node alpha makes a new
    // alpha only when the shape has none and a slot is free. A material fills no slot, and beyond
    // two slot-filling properties the rest are dropped.
    const Case cases[] = {
        {"shader then alpha", {Tex, Alpha}, false, true, "shader", "alpha"},
        {"shader then alpha, no reorder", {Tex, Alpha}, false, false, "shader", "alpha"},
        {"alpha then shader", {Alpha, Tex}, false, true, "shader", "alpha"},
        {"alpha then shader, no reorder", {Alpha, Tex}, false, false, "alpha", "shader"},
        {"lone shader", {Tex}, false, true, "shader", ""},
        {"lone alpha", {Alpha}, false, true, "", "alpha"},
        {"lone alpha, no reorder", {Alpha}, false, false, "alpha", ""},
        {"new alpha from the node", {}, true, true, "", "alpha"},
        {"new alpha from the node, no reorder", {}, true, false, "alpha", ""},
        {"shader and new alpha", {Tex}, true, true, "shader", "alpha"},
        {"nothing", {Material}, false, true, "", ""},
        {"two shaders, third property dropped", {Tex, Tex, Alpha}, false, true, "shader", "shader"},
        {"both slots taken, no new alpha", {Tex, Tex}, true, true, "shader", "shader"},
    };
    for (const Case& c : cases) {
        TestEngine engine;
        engine.SetReorderProperties(c.reorder);
        std::vector<Ref<nif::NiProperty>> properties;
        for (Prop p : c.properties) {
            if (p == Tex)
                properties.push_back(Texturing("tx.tga"));
            else if (p == Alpha)
                properties.push_back(vantreltest::Alpha(kOwnAlphaFlags, kOwnThreshold));
            else
                properties.push_back(nif::Make<nif::NiMaterialProperty>());
        }
        auto shape = MakeShape(properties);
        const auto alpha = c.alphaArgument ? vantreltest::Alpha(kNodeAlphaFlags, kNodeThreshold) : nullptr;
        engine.ConvertTriShape(shape, MakeTemplate(), alpha);
        EXPECT_EQ(SlotKind(shape, 0), c.slot0) << c.name;
        EXPECT_EQ(SlotKind(shape, 1), c.slot1) << c.name;
        // Texturing, alpha and material properties all leave the old property list.
        EXPECT_TRUE(shape->GetProperties().empty()) << c.name;
    }
}

TEST(ConvertTriShape, EachTexturedPropertyGetsItsOwnShaderAndSet)
{
    TestEngine engine;
    engine.SetTexturePath("t\\");
    auto templateShape = MakeTemplate();
    auto shape = MakeShape({Texturing("one.tga"), Texturing("two.tga")});
    engine.ConvertTriShape(shape, templateShape, nullptr);

    const auto first = ShaderIn(shape, 0);
    const auto second = ShaderIn(shape, 1);
    ASSERT_TRUE(first && second);
    // Each texturing property gets its own shader and texture set, copied from the template's.
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetTextureSet(), second->GetTextureSet());
    EXPECT_EQ(TexturesIn(shape, 0)[0], "t\\one.dds");
    EXPECT_EQ(TexturesIn(shape, 1)[0], "t\\two.dds");
    // The template's own objects never reach the shape.
    const auto templateShader = ShaderIn(templateShape, 0);
    EXPECT_NE(first, templateShader);
    EXPECT_NE(first->GetTextureSet(), templateShader->GetTextureSet());
    EXPECT_EQ(templateShader->GetTextureSet()->GetTextures(), kTemplateTextures);
    // Settings such as glossiness come over from the template's shader, and the shader type is 0.
    EXPECT_EQ(first->glossiness, 42.0f);
    EXPECT_EQ(first->GetSkyrimShaderType(), 0u);
}

TEST(ConvertTriShape, OtherPropertiesStayInOrder)
{
    TestEngine engine;
    auto shadeA = nif::Make<nif::NiShadeProperty>();
    auto shadeB = nif::Make<nif::NiShadeProperty>();
    auto shape = MakeShape({shadeA, nif::Make<nif::NiMaterialProperty>(), Texturing("tx.tga"), shadeB});
    engine.ConvertTriShape(shape, MakeTemplate(), nullptr);
    // Shade properties take no slot and stay in their old order; the material and texturing
    // properties leave the list.
    EXPECT_EQ(shape->GetProperties(), (std::vector<Ref<nif::NiProperty>>{shadeA, shadeB}));
}

TEST(ConvertTriShape, AlphaValuesComeFromTemplateElseNodeElseStay)
{
    struct Case {
        const char* name;
        bool ownAlpha;
        bool templateAlpha;
        bool nodeAlpha;
        bool expectAlpha;
        std::uint16_t flags;
        std::uint8_t threshold;
    };
    // Values come from the template's alpha if it has one, else the node's, else the shape's own.
    // The shape's own object is kept and rewritten; otherwise a new object is made, never the
    // template's or the node's. With no own or node alpha nothing is added, whatever the template
    // holds.
    const Case cases[] = {
        {"own, template has one", true, true, true, true, kTemplateAlphaFlags, kTemplateThreshold},
        {"own, node only", true, false, true, true, kNodeAlphaFlags, kNodeThreshold},
        {"own, neither", true, false, false, true, kOwnAlphaFlags, kOwnThreshold},
        {"new, template has one", false, true, true, true, kTemplateAlphaFlags, kTemplateThreshold},
        {"new, node only", false, false, true, true, kNodeAlphaFlags, kNodeThreshold},
        {"none below the root, template has one", false, true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        TestEngine engine;
        // Without reordering and with no texturing property, any alpha lands in slot 0.
        engine.SetReorderProperties(false);
        auto own = Alpha(kOwnAlphaFlags, kOwnThreshold);
        auto shape = MakeShape(c.ownAlpha ? std::vector<Ref<nif::NiProperty>>{own} : std::vector<Ref<nif::NiProperty>>{});
        TemplateOptions options;
        options.alpha = c.templateAlpha;
        auto templateShape = MakeTemplate(options);
        auto node = c.nodeAlpha ? Alpha(kNodeAlphaFlags, kNodeThreshold) : nullptr;
        engine.ConvertTriShape(shape, templateShape, node);

        const auto alpha = AlphaIn(shape, 0);
        ASSERT_EQ(static_cast<bool>(alpha), c.expectAlpha) << c.name;
        EXPECT_EQ(SlotKind(shape, 1), "") << c.name;  // never a second one
        if (!alpha)
            continue;
        EXPECT_EQ(alpha->GetFlags(), c.flags) << c.name;
        EXPECT_EQ(alpha->GetTestThreshold(), c.threshold) << c.name;
        if (c.ownAlpha) {
            EXPECT_EQ(alpha, own) << c.name;
        }
        // Slot 1 of the template holds its alpha in the cases that have one.
        EXPECT_NE(Ref<nif::NiProperty>(alpha), templateShape->GetBSProperty(1)) << c.name;
        if (node) {
            EXPECT_NE(alpha, node) << c.name;
        }
        EXPECT_TRUE(engine.Texts(LogType::Warning).empty()) << c.name;
    }
}

TEST(ConvertTriShape, VertexColoursFollowHandlingAndAlpha)
{
    struct Case {
        const char* name;
        std::int32_t handling;
        bool hasColours;
        bool alpha;
        std::uint32_t templateFlags2;
        bool expectFlag;
        bool expectDefaultColours;
    };
    // Handling 0 clears the vertex-colour flag, 1 adds default colours where the template sets the
    // flag, and other values leave both alone. An alpha on a shape without colours adds the
    // default colours and the flag whatever the handling. A shape with its own colours keeps them,
    // and the template's flag stays as it was.
    const Case cases[] = {
        {"handling 0 clears the flag", 0, false, false, 0x8021, false, false},
        {"handling 1 adds colours", 1, false, false, 0x8021, true, true},
        {"handling 2 does neither", 2, false, false, 0x8021, true, false},
        {"handling -1 does neither", -1, false, false, 0x8021, true, false},
        {"alpha always adds colours and the flag", 0, false, true, 0x8021, true, true},
        {"alpha sets a flag the template lacks", 0, false, true, 0x8001, true, true},
        {"no flag, no alpha: nothing", 1, false, false, 0x8001, false, false},
        {"own colours stay, flag stays", 0, true, true, 0x8021, true, false},
        {"own colours stay, no flag stays", 0, true, true, 0x8001, false, false},
    };
    // Written to each of the three vertices when colours are added.
    const nif::Color4 grey{0.5f, 0.5f, 0.5f, 0.75f};
    for (const Case& c : cases) {
        TestEngine engine;
        engine.SetVertexColorHandling(c.handling);
        engine.SetDefaultVertexColor(grey);
        std::vector<Ref<nif::NiProperty>> properties;
        properties.push_back(Texturing("tx.tga"));
        if (c.alpha)
            properties.push_back(Alpha(kOwnAlphaFlags, kOwnThreshold));
        auto shape = MakeShape(properties, c.hasColours);
        const auto before = shape->GetData()->GetColors();
        TemplateOptions options;
        options.shaderFlags2 = c.templateFlags2;
        engine.ConvertTriShape(shape, MakeTemplate(options), nullptr);

        const auto shader = ShaderIn(shape, 0);
        ASSERT_TRUE(shader) << c.name;
        EXPECT_EQ((shader->GetShaderFlags2() & nif::SLSF2_VERTEX_COLORS) != 0, c.expectFlag) << c.name;
        // No other shader flag bit changes.
        EXPECT_EQ(shader->GetShaderFlags2() & ~nif::SLSF2_VERTEX_COLORS, 0x8001u) << c.name;
        const auto colours = shape->GetData()->GetColors();
        if (c.expectDefaultColours)
            EXPECT_EQ(colours, std::vector<nif::Color4>(3, grey)) << c.name;
        else
            EXPECT_EQ(colours, before) << c.name;
    }
}

TEST(ConvertTriShape, AlphaColoursMarkOnlyTheLastShader)
{
    TestEngine engine;
    // Handling 2 does nothing by itself, so any change here comes from the alpha.
    engine.SetVertexColorHandling(2);
    TemplateOptions options;
    options.shaderFlags2 = 0x8001;
    // The two texturing properties fill both slots, so the alpha takes none, yet it still causes
    // colours to be added; only the shader in slot 1 gets the flag.
    auto shape = MakeShape({Texturing("a.tga"), Texturing("b.tga"), Alpha(1, 1)});
    engine.ConvertTriShape(shape, MakeTemplate(options), nullptr);
    EXPECT_EQ(ShaderIn(shape, 0)->GetShaderFlags2(), 0x8001u);
    EXPECT_EQ(ShaderIn(shape, 1)->GetShaderFlags2(), 0x8021u);
    EXPECT_EQ(shape->GetData()->GetColors().size(), 3u);
}

TEST(ConvertTriShape, ShapeWithoutDataStillGetsItsTextures)
{
    TestEngine engine;
    auto shape = MakeShape({Texturing("tx.tga"), Alpha(1, 1)});
    // Conversion must carry on without data and still fill the slots.
    shape->SetData(nullptr);
    engine.ConvertTriShape(shape, MakeTemplate(), Alpha(2, 2));
    EXPECT_EQ(SlotKind(shape, 0), "shader");
    EXPECT_EQ(SlotKind(shape, 1), "alpha");
    // No texture path is set, so the name starts with the bare file name.
    EXPECT_EQ(TexturesIn(shape, 0)[0], "tx.dds");
}

TEST(ConvertTriShape, IncompleteTemplateOrTextureIsConvertedAsFarAsItGoes)
{
    struct Case {
        const char* name;
        bool templateShape;
        TemplateOptions options;
        Ref<nif::NiTexturingProperty> texturing;
        std::string slot0;
        std::vector<std::string> textures;
    };
    // A texturing property with no base texture at all.
    auto noSource = nif::Make<nif::NiTexturingProperty>();
    // A base texture marked as not external, so there is no file name to build from.
    auto internalTexture = nif::Make<nif::NiTexturingProperty>();
    {
        nif::TexDesc base;
        base.source = nif::Make<nif::NiSourceTexture>();
        base.source->useExternal = 0;
        internalTexture->SetTexture(0, base);
    }
    // Without a usable template shader, a new shader gets a texture set holding only the diffuse
    // and normal-map names; when no name can be built, the template's textures are kept. Each case
    // reports exactly one warning naming the shape.
    const Case cases[] = {
        {"no template shape", false, {}, Texturing("tx.tga"), "shader", {"t\\tx.dds", "t\\tx_n.dds"}},
        {"template without shader", true, {.shader = false}, Texturing("tx.tga"), "shader",
         {"t\\tx.dds", "t\\tx_n.dds"}},
        {"template shader without texture set", true, {.textureSet = false}, Texturing("tx.tga"), "shader",
         {"t\\tx.dds", "t\\tx_n.dds"}},
        {"no source texture", true, {}, noSource, "shader", kTemplateTextures},
        {"internal texture", true, {}, internalTexture, "shader", kTemplateTextures},
        {"file name ends in a separator", true, {}, Texturing("textures\\"), "shader", kTemplateTextures},
        {"file name empty before its NUL byte", true, {}, Texturing("\0tx.tga"s), "shader", kTemplateTextures},
    };
    for (const Case& c : cases) {
        TestEngine engine;
        engine.SetTexturePath("t\\");
        // With reordering the own alpha takes slot 1; the template has no alpha, so its values
        // come from the node.
        auto shape = MakeShape({c.texturing, Alpha(kOwnAlphaFlags, kOwnThreshold)});
        const auto templateShape = c.templateShape ? MakeTemplate(c.options) : nullptr;
        engine.ConvertTriShape(shape, templateShape, Alpha(kNodeAlphaFlags, kNodeThreshold));

        EXPECT_EQ(SlotKind(shape, 0), c.slot0) << c.name;
        EXPECT_EQ(TexturesIn(shape, 0), c.textures) << c.name;
        EXPECT_TRUE(shape->GetProperties().empty()) << c.name;
        // The rest of the shape converts all the same.
        EXPECT_EQ(shape->GetFlags(), 14u) << c.name;
        const auto alpha = AlphaIn(shape, 1);
        ASSERT_TRUE(alpha) << c.name;
        EXPECT_EQ(alpha->GetFlags(), kNodeAlphaFlags) << c.name;
        const auto warnings = engine.Texts(LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        // rfind at position 0 checks that the warning starts with the shape's name.
        EXPECT_EQ(warnings[0].rfind("Shape 'Shape': ", 0), 0u) << warnings[0];
    }
}

}  // namespace
}  // namespace enginetest
