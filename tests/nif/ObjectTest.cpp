// The object model and the operations the conversion relies on.
#include "TestSupport.h"

namespace nif {
namespace {

// DynamicCast succeeds for the object's own class and its bases. It yields null for sibling or
// unrelated classes and for a null Ref. On success it returns the same object, not a copy.
TEST(ObjectModel, DynamicCastFollowsTheClassTree)
{
    Ref<NiObject> fade = Make<BSFadeNode>();
    EXPECT_EQ(fade->GetTypeName(), "BSFadeNode");
    EXPECT_TRUE(DynamicCast<NiNode>(fade));
    EXPECT_TRUE(DynamicCast<NiAVObject>(fade));
    EXPECT_FALSE(DynamicCast<RootCollisionNode>(fade));
    EXPECT_FALSE(DynamicCast<NiTriShape>(fade));
    EXPECT_FALSE(DynamicCast<NiNode>(Ref<NiObject>()));
    EXPECT_EQ(DynamicCast<NiNode>(fade), fade);

    Ref<NiObject> shader = Make<BSLightingShaderProperty>();
    EXPECT_TRUE(DynamicCast<NiProperty>(shader));
    EXPECT_TRUE(DynamicCast<BSShaderProperty>(shader));
    EXPECT_FALSE(DynamicCast<NiAlphaProperty>(shader));
}

TEST(ObjectModel, TypeNamesAreTheBlockTypeNames)
{
    // The registered name keeps the "::" even though the C++ class name has none.
    EXPECT_EQ(Make<BSConnectPointParents>()->GetTypeName(), "BSConnectPoint::Parents");
    for (const BlockInfo* info : RegisteredBlockTypes()) {
        // FindBlockType must return this very entry for its name, so two entries sharing one name
        // fail here.
        EXPECT_EQ(FindBlockType(info->type->Name()), info) << info->type->Name() << " is registered twice";
        // Entries without a create function are skipped, since they cannot be instantiated to
        // check their name.
        if (info->create != nullptr) {
            EXPECT_EQ(info->create()->GetTypeName(), info->type->Name());
        }
    }
}

// The only strong reference to the node is inside the inner scope. Once it ends, both the child's
// parent link and the collision object's target read as null: neither link kept the node alive.
TEST(ObjectModel, WeakLinksDoNotKeepTheirTargetAlive)
{
    Ref<NiTriShape> shape = Make<NiTriShape>();
    auto collision = Make<NiCollisionObject>();
    {
        Ref<NiNode> node = Make<NiNode>();
        node->AddChild(shape);
        EXPECT_EQ(shape->GetParent(), node);
        node->SetCollisionObject(collision);
        EXPECT_EQ(collision->GetTarget(), node);
    }
    EXPECT_FALSE(shape->GetParent());
    EXPECT_FALSE(collision->GetTarget());
}

TEST(NodeOperations, AddChildPutsTriangleGeometryFirstAndTheRestLast)
{
    auto node = Make<NiNode>();
    auto a = Make<NiTriShape>();
    auto b = Make<NiNode>();
    auto d = Make<NiTriShape>();
    auto e = Make<RootCollisionNode>();
    // Trace of the order: a gives [a]; b is appended, [a, b]; d, a triangle shape, goes to the
    // front, [d, a, b]; e is appended, [d, a, b, e].
    for (Ref<NiAVObject> child : std::vector<Ref<NiAVObject>>{a, b, d, e})
        node->AddChild(child);
    const std::vector<Ref<NiAVObject>> expected{d, a, b, e};
    EXPECT_EQ(node->GetChildren(), expected);
    for (const auto& child : expected)
        EXPECT_EQ(child->GetParent(), node);
}

// A child that already has a parent is refused, even by that same parent. A null child is refused
// too, and neither children list changes.
TEST(NodeOperations, AddChildRefusesAChildThatHasAParent)
{
    auto first = Make<NiNode>();
    auto second = Make<NiNode>();
    auto shape = Make<NiTriShape>();
    first->AddChild(shape);
    EXPECT_THROW(second->AddChild(shape), NifError);
    EXPECT_THROW(first->AddChild(shape), NifError);
    EXPECT_THROW(first->AddChild(nullptr), NifError);
    EXPECT_EQ(first->GetChildren().size(), 1u);
    EXPECT_TRUE(second->GetChildren().empty());
}

TEST(NodeOperations, ClearChildrenFreesEveryChild)
{
    auto node = Make<NiNode>();
    auto other = Make<NiNode>();
    auto shape = Make<NiTriShape>();
    auto child = Make<NiNode>();
    node->AddChild(shape);
    node->AddChild(child);
    // auto deduces a value type, so this copy keeps both children after the clear.
    const auto copy = node->GetChildren();
    node->ClearChildren();
    EXPECT_TRUE(node->GetChildren().empty());
    EXPECT_EQ(copy.size(), 2u);
    // Clearing resets each child's parent, which lets the shape be added to another node below.
    EXPECT_FALSE(shape->GetParent());
    EXPECT_FALSE(child->GetParent());
    other->AddChild(shape);
    EXPECT_EQ(shape->GetParent(), other);
}

TEST(NodeOperations, ClearingTheCollisionObjectClearsItsTarget)
{
    auto node = Make<BSFadeNode>();
    auto collision = Make<NiCollisionObject>();
    node->SetCollisionObject(collision);
    ASSERT_EQ(collision->GetTarget(), node);
    // Setting a null collision object also clears the old object's target, not just the node's
    // link.
    node->SetCollisionObject(nullptr);
    EXPECT_FALSE(node->GetCollisionObject());
    EXPECT_FALSE(collision->GetTarget());
}

TEST(PropertyList, LookupRemoveAndClear)
{
    auto shape = Make<NiTriShape>();
    auto texturing = Make<NiTexturingProperty>();
    auto alpha1 = Make<NiAlphaProperty>();
    auto alpha2 = Make<NiAlphaProperty>();
    auto material = Make<NiMaterialProperty>();
    // The list takes nulls and duplicates: after these six calls it holds six entries, alpha1
    // twice.
    shape->AddProperty(nullptr);
    shape->AddProperty(texturing);
    shape->AddProperty(alpha1);
    shape->AddProperty(material);
    shape->AddProperty(alpha2);
    shape->AddProperty(alpha1);

    // Lookup returns the first match in list order, skipping the null. The base NiProperty type
    // therefore finds the texturing property first.
    EXPECT_EQ(shape->GetPropertyByType<NiAlphaProperty>(), alpha1);
    EXPECT_EQ(shape->GetPropertyByType(NiProperty::TYPE), texturing);
    EXPECT_FALSE(shape->GetPropertyByType<BSShaderProperty>());

    auto copy = shape->GetProperties();
    // Every occurrence of alpha1 is removed, so six entries become four and alpha2 becomes the
    // first alpha match.
    shape->RemoveProperty(alpha1);
    EXPECT_EQ(copy.size(), 6u);
    const std::vector<Ref<NiProperty>> left{nullptr, texturing, material, alpha2};
    EXPECT_EQ(shape->GetProperties(), left);
    EXPECT_EQ(shape->GetPropertyByType<NiAlphaProperty>(), alpha2);

    shape->ClearProperties();
    EXPECT_TRUE(shape->GetProperties().empty());
}

// Only slots 0 and 1 are stored. Setting index 2 or -1 does nothing, and reading them gives null.
TEST(PropertyList, BSPropertySlotsTakeOnlyIndexZeroAndOne)
{
    auto shape = Make<NiTriShape>();
    auto shader = Make<BSLightingShaderProperty>();
    auto alpha = Make<NiAlphaProperty>();
    shape->SetBSProperty(0, alpha);
    shape->SetBSProperty(1, shader);
    shape->SetBSProperty(2, shader);
    shape->SetBSProperty(-1, shader);
    EXPECT_EQ(shape->GetBSProperty(0), alpha);
    EXPECT_EQ(shape->GetBSProperty(1), shader);
    EXPECT_FALSE(shape->GetBSProperty(2));
    EXPECT_FALSE(shape->GetBSProperty(-1));
}

TEST(ExtraData, ReformatMovesTheChainBehindTheList)
{
    auto node = Make<NiNode>();
    auto listed = Make<NiIntegerExtraData>();
    auto e1 = Make<NiStringExtraData>();
    auto e2 = Make<NiStringExtraData>();
    node->AddExtraData(listed);
    node->SetExtraData(e1);
    e1->SetNextExtraData(e2);

    node->ReformatExtraData(V4_0_0_2);
    EXPECT_EQ(node->GetExtraData(), e1);

    node->ReformatExtraData(V20_2_0_7);
    const std::vector<Ref<NiExtraData>> expected{listed, e1, e2};
    EXPECT_EQ(node->GetExtraDataList(), expected);
    EXPECT_FALSE(node->GetExtraData());
    EXPECT_FALSE(e1->GetNextExtraData());

    // A second reformat to the same version leaves the list as it is.
    node->ReformatExtraData(V20_2_0_7);
    EXPECT_EQ(node->GetExtraDataList(), expected);
}

TEST(GeometryData, VertexColoursAreNoneOrOnePerVertex)
{
    auto data = Make<NiTriShapeData>();
    data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The colour count must be zero or the vertex count, here 3. The refused call leaves the
    // colours empty.
    EXPECT_THROW(data->SetVertexColors({{1, 1, 1, 1}}), NifError);
    EXPECT_TRUE(data->GetColors().empty());
    data->SetVertexColors(std::vector<Color4>(3, {1, 0, 0, 1}));
    EXPECT_EQ(data->GetColors().size(), 3u);
    // An empty vector clears the colours rather than being refused.
    data->SetVertexColors({});
    EXPECT_TRUE(data->GetColors().empty());
    // Normals and UV sets follow the same rule: one entry for three vertices is refused.
    EXPECT_THROW(data->SetNormals({{0, 0, 1}}), NifError);
    EXPECT_THROW(data->SetUVSet(0, {{0, 0}}), NifError);
}

TEST(GeometryData, TangentSpaceFlagSetsBit12OfBothFields)
{
    auto data = Make<NiTriShapeData>();
    data->SetNumUVSetsField(0x0001);
    data->SetBSNumUVSetsField(0x0001);
    // Both fields gain bit 12 and keep their low bits: 0x0001 | 0x1000 = 0x1001.
    data->SetTangentSpaceFlag(16);
    EXPECT_EQ(data->GetNumUVSetsField(), 0x1001);
    EXPECT_EQ(data->GetBSNumUVSetsField(), 0x1001);
}

TEST(GeometryData, TrianglesWithARepeatedIndexAreLeftOut)
{
    auto data = Make<NiTriShapeData>();
    // Triangles that repeat an index, {3,3,7}, {4,5,4} and {6,7,7}, are hidden by GetTriangles.
    // The reversed {2,1,0} is kept because its three indices differ. GetStoredTriangles still
    // holds all five.
    data->SetTriangles({{0, 1, 2}, {3, 3, 7}, {4, 5, 4}, {6, 7, 7}, {2, 1, 0}});
    const std::vector<Triangle> expected{{0, 1, 2}, {2, 1, 0}};
    EXPECT_EQ(data->GetTriangles(), expected);
    EXPECT_EQ(data->GetStoredTriangles().size(), 5u);
}

TEST(Textures, TextureSetGrowsToTheSlotItIsGiven)
{
    auto set = Make<BSShaderTextureSet>();
    EXPECT_TRUE(set->GetTextures().empty());
    // Setting slot 1 on an empty set grows it, filling slot 0 with an empty string.
    set->SetTexture(1, "b_n.dds");
    EXPECT_EQ(set->GetTextures(), (std::vector<std::string>{"", "b_n.dds"}));
    // SetTextures replaces the whole list. A later SetTexture inside the range changes only that
    // slot.
    set->SetTextures({"1", "2", "3"});
    set->SetTexture(0, "a.dds");
    EXPECT_EQ(set->GetTextures(), (std::vector<std::string>{"a.dds", "2", "3"}));
}

TEST(Textures, BaseTextureIsThereEvenWhenNotInUse)
{
    auto texturing = Make<NiTexturingProperty>();
    auto source = Make<NiSourceTexture>();
    source->SetExternalTexture("Textures\\tx_wood.tga");
    TexDesc base;
    base.source = source;
    texturing->SetTexture(NiTexturingProperty::BASE_MAP, base);
    // Clearing the has-texture flag keeps the stored description and its source.
    texturing->SetHasTexture(NiTexturingProperty::BASE_MAP, false);
    EXPECT_EQ(texturing->GetTexture(0).source, source);
    EXPECT_EQ(texturing->GetTexture(0).source->GetTextureFileName(), "Textures\\tx_wood.tga");
    // An index past the known maps returns a description with a null source instead of failing.
    EXPECT_FALSE(texturing->GetTexture(99).source);
}

// Material values that differ from those of a new block, in every field that
// some shader type stores.
void SetMaterial(BSLightingShaderProperty& shader)
{
    // Every value differs from the default, so a field the copy fails to take changes the written
    // bytes.
    shader.SetShaderFlags1(0x82400305);
    shader.SetShaderFlags2(0x21);
    shader.uvOffset = {0.25f, 0.5f};
    shader.uvScale = {2, 3};
    shader.emissiveColor = {0.1f, 0.2f, 0.3f};
    shader.emissiveMultiple = 1.5f;
    shader.textureClampMode = 1;
    shader.alpha = 0.75f;
    shader.refractionStrength = 0.125f;
    shader.glossiness = 40;
    shader.specularColor = {0.4f, 0.5f, 0.6f};
    shader.specularStrength = 2.5f;
    shader.lightingEffect1 = 0.7f;
    shader.lightingEffect2 = 3.5f;
    shader.environmentMapScale = 0.5f;
    shader.skinTintColor = {0.9f, 0.8f, 0.7f};
    shader.hairTintColor = {0.6f, 0.5f, 0.4f};
    shader.maxPasses = 8;
    shader.scale = 2;
    shader.parallaxInnerLayerThickness = 6;
    shader.parallaxRefractionScale = 0.5f;
    shader.parallaxInnerLayerTextureScale = {3, 4};
    shader.parallaxEnvmapStrength = 0.25f;
    shader.sparkleParameters = {1, 2, 3, 4};
    shader.eyeCubemapScale = 2;
    shader.leftEyeReflectionCenter = {1, 2, 3};
    shader.rightEyeReflectionCenter = {4, 5, 6};
}

std::vector<uint8_t> Bytes(const Ref<BSLightingShaderProperty>& shader)
{
    return WriteNifTree(shader, SkyrimInfo());
}

// Written as the template's shader type, the copy is the template but for
// its texture set link, whatever fields that type stores.
TEST(Shader, MaterialCopyTakesEveryMaterialValueButTheTextureSet)
{
    for (const uint32_t type : {ShaderType::Default, ShaderType::EnvironmentMap, ShaderType::SkinTint,
                                ShaderType::HairTint, ShaderType::ParallaxOcclusion, ShaderType::MultilayerParallax,
                                ShaderType::SparkleSnow, ShaderType::EyeEnvmap}) {
        Ref<BSLightingShaderProperty> tmpl = Make<BSLightingShaderProperty>();
        SetMaterial(*tmpl);
        tmpl->SetSkyrimShaderType(type);
        // The expected bytes are taken before a texture set is linked, so the copy, which has
        // none, can equal them.
        const std::vector<uint8_t> expected = Bytes(tmpl);
        tmpl->SetTextureSet(Make<BSShaderTextureSet>());

        Ref<BSLightingShaderProperty> copy = BSLightingShaderProperty::CopyMaterialOf(*tmpl);
        EXPECT_EQ(copy->GetSkyrimShaderType(), ShaderType::Default) << type;
        EXPECT_FALSE(copy->GetTextureSet()) << type;
        // The copy comes back as type Default, so it is given the template's type again before the
        // two byte strings are compared.
        copy->SetSkyrimShaderType(type);
        EXPECT_EQ(Bytes(copy), expected) << type;
    }
}

TEST(Shader, MaterialCopyTakesNoBasePart)
{
    BSLightingShaderProperty tmpl;
    SetMaterial(tmpl);
    tmpl.SetSkyrimShaderType(ShaderType::EnvironmentMap);
    tmpl.SetName("template");
    tmpl.AddExtraData(Make<NiStringExtraData>());
    tmpl.SetController(Make<BSLightingShaderPropertyFloatController>());
    const Ref<BSShaderTextureSet> set = Make<BSShaderTextureSet>();
    tmpl.SetTextureSet(set);

    auto copy = BSLightingShaderProperty::CopyMaterialOf(tmpl);
    // The shader type is reset to 0. The name, extra data, controller and texture set all stay
    // behind.
    EXPECT_EQ(copy->GetSkyrimShaderType(), 0u);
    EXPECT_TRUE(copy->GetName().empty());
    EXPECT_TRUE(copy->GetExtraDataList().empty());
    EXPECT_FALSE(copy->GetExtraData());
    EXPECT_FALSE(copy->GetController());
    EXPECT_FALSE(copy->GetTextureSet());
    // A type-0 block stores none of the type-dependent values it carries.
    EXPECT_EQ(copy->environmentMapScale, 0.5f);
    Ref<BSLightingShaderProperty> plain = Make<BSLightingShaderProperty>();
    SetMaterial(*plain);
    EXPECT_EQ(Bytes(copy), Bytes(plain));
    // The template is read, not changed.
    EXPECT_EQ(tmpl.GetName(), "template");
    EXPECT_EQ(tmpl.GetExtraDataList().size(), 1u);
    EXPECT_TRUE(tmpl.GetController());
    EXPECT_EQ(tmpl.GetTextureSet(), set);
}

// Each call makes a new block. Changing one copy's flags or UV scale leaves the other copy and the
// template as they were.
TEST(Shader, MaterialCopiesAreIndependentBlocks)
{
    Ref<BSLightingShaderProperty> tmpl = Make<BSLightingShaderProperty>();
    SetMaterial(*tmpl);
    auto first = BSLightingShaderProperty::CopyMaterialOf(*tmpl);
    auto second = BSLightingShaderProperty::CopyMaterialOf(*tmpl);
    ASSERT_NE(first, second);
    ASSERT_NE(first, tmpl);

    first->SetShaderFlags2(first->GetShaderFlags2() & ~SLSF2_VERTEX_COLORS);
    first->uvScale = {9, 9};

    EXPECT_EQ(second->GetShaderFlags2(), 0x21u);
    EXPECT_EQ(tmpl->GetShaderFlags2(), 0x21u);
    EXPECT_EQ(second->uvScale, (TexCoord{2, 3}));
    EXPECT_EQ(tmpl->uvScale, (TexCoord{2, 3}));
}

} // namespace
} // namespace nif
