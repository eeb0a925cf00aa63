/*
 * Tests ConvertNode through a fixture whose RecordingEngine logs each shape conversion with the
 * alpha property and template it was handed. Each test builds a tree, converts it in place, then
 * checks child order, removed properties, extra data and the recorded calls. Together they pin
 * down a walk that converts each shape once and puts shapes ahead of nodes, shapes in reverse
 * order. It drops strips, clears properties, hands the nearest ancestor's alpha downward and folds
 * an extra-data chain into the list. It also survives repeated, shared or cyclic children. Each
 * test gets a fresh fixture, so engine.calls starts empty.
 */
#include <map>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

class ConvertNodeTest : public testing::Test {
protected:
    // Runs the conversion with the fixture's template and output root; alpha stands for one handed
    // from above the node, null by default.
    nif::Ref<nif::NiNode> Convert(const nif::Ref<nif::NiNode>& node,
                                  const nif::Ref<nif::NiAlphaProperty>& alpha = nullptr)
    {
        return engine.ConvertNode(node, templateShape, outputRoot, alpha);
    }

    // The alpha property handed with each converted shape, by shape name.
    std::map<std::string, nif::Ref<nif::NiAlphaProperty>> AlphaByShape() const
    {
        // A later call for the same shape name overwrites an earlier one, so the tests that use
        // this give every shape a distinct name.
        std::map<std::string, nif::Ref<nif::NiAlphaProperty>> result;
        for (const RecordingEngine::Call& call : engine.calls)
            result[call.shape] = call.alpha;
        return result;
    }

    RecordingEngine engine;
    // Every template the engine records is compared against this object, so it must stay the same
    // for the whole test.
    nif::Ref<nif::NiTriShape> templateShape = Shape("Template");
    nif::Ref<nif::NiNode> outputRoot = nif::Make<nif::BSFadeNode>();
};

TEST_F(ConvertNodeTest, ShapesComeFirstReversedThenNodesAndOthersGo)
{
    nif::Ref<nif::NiTriShape> s1 = Shape("S1");
    nif::Ref<nif::NiTriShape> s2 = Shape("S2");
    nif::Ref<nif::NiNode> n1 = Node("N1");
    nif::Ref<nif::NiTriStrips> strips = nif::Make<nif::NiTriStrips>();
    strips->SetName("X");
    nif::Ref<nif::RootCollisionNode> n2 = nif::Make<nif::RootCollisionNode>();
    n2->SetName("N2");
    n2->AddChild(Shape("S3"));
    n2->AddProperty(Alpha(1, 2));
    // The child list is S1, N1, S2, strips, N2: two shapes, a plain node, a strips object and a
    // collision node holding shape S3 and an alpha.
    nif::Ref<nif::NiNode> built = Node("Top", {s1, n1, s2, strips, n2});
    built->AddProperty(Texturing("a.tga"));
    built->AddProperty(nif::Make<nif::NiMaterialProperty>());
    nif::Ref<nif::NiNode> node = WithChildList(built, built, {s1, n1, s2, strips, n2});
    // Index 3 of the read list is the strips object, held here because conversion takes it out of
    // the node.
    const nif::Ref<nif::NiAVObject> readStrips = node->GetChildren()[3];
    // Index 4 must still be a RootCollisionNode after reading, or the cast gives null and the test
    // stops.
    const nif::Ref<nif::NiNode> collision = nif::DynamicCast<nif::RootCollisionNode>(node->GetChildren()[4]);
    ASSERT_TRUE(collision);

    // Conversion works in place and hands back the node it was given.
    EXPECT_EQ(Convert(node), node);

    // S1, S2 come out reversed as S2, S1, then the nodes in list order; the strips object is gone.
    ASSERT_EQ(ChildNames(node), (std::vector<std::string>{"S2", "S1", "N1", "N2"}));
    EXPECT_TRUE(node->GetProperties().empty());
    // A dropped child has its parent link cleared.
    EXPECT_FALSE(readStrips->GetParent());
    for (const nif::Ref<nif::NiAVObject>& child : node->GetChildren())
        EXPECT_EQ(child->GetParent(), node);
    // A collision node below the top level is converted like any node.
    EXPECT_EQ(ChildNames(collision), std::vector<std::string>{"S3"});
    EXPECT_TRUE(collision->GetProperties().empty());
    // Calls follow list order, S1 before S2, even though the shapes are placed reversed; S3 inside
    // the collision node comes after them.
    ASSERT_EQ(engine.calls.size(), 3u);
    EXPECT_EQ(engine.calls[0].shape, "S1");
    EXPECT_EQ(engine.calls[1].shape, "S2");
    EXPECT_EQ(engine.calls[2].shape, "S3");
    for (const nif::Ref<nif::NiTriShape>& handed : engine.templateShapes)
        EXPECT_EQ(handed, templateShape);
}

TEST_F(ConvertNodeTest, NodeWithoutChildrenLosesItsProperties)
{
    nif::Ref<nif::NiNode> node = Node("Empty");
    node->AddProperty(Alpha(1, 2));
    Convert(node);
    EXPECT_TRUE(node->GetChildren().empty());
    EXPECT_TRUE(node->GetProperties().empty());
}

TEST_F(ConvertNodeTest, NearestAncestorAlphaIsHandedDown)
{
    nif::Ref<nif::NiAlphaProperty> p = Alpha(0x1ED, 1);
    nif::Ref<nif::NiAlphaProperty> q = Alpha(0x1EC, 2);
    nif::Ref<nif::NiAlphaProperty> second = Alpha(0x0ED, 3);
    nif::Ref<nif::NiNode> b = Node("B", {Shape("S2")});
    nif::Ref<nif::NiNode> c = Node("C", {Shape("S3")});
    c->AddProperty(Texturing("c.tga"));
    c->AddProperty(q);
    // C holds two alphas; S3 must get q, the first one in C's list.
    c->AddProperty(second);
    nif::Ref<nif::NiNode> a = Node("A", {Shape("S1"), b, c});
    a->AddProperty(p);
    // Neither Top nor D has an alpha and none is handed in, so S4 is handed null.
    nif::Ref<nif::NiNode> top = Node("Top", {a, Node("D", {Shape("S4")})});

    Convert(top);

    const auto alphas = AlphaByShape();
    EXPECT_EQ(alphas.at("S1"), p);
    EXPECT_EQ(alphas.at("S2"), p);
    EXPECT_EQ(alphas.at("S3"), q);
    EXPECT_FALSE(alphas.at("S4"));
    // Nodes lose their alpha properties once those are handed down.
    EXPECT_TRUE(b->GetProperties().empty());
    EXPECT_TRUE(c->GetProperties().empty());
}

TEST_F(ConvertNodeTest, HandedAlphaPassesThroughNodesWithoutOne)
{
    nif::Ref<nif::NiAlphaProperty> handed = Alpha(0x1ED, 7);
    // Neither Top nor Mid holds an alpha, so the argument reaches S unchanged.
    Convert(Node("Top", {Node("Mid", {Shape("S")})}), handed);
    EXPECT_EQ(AlphaByShape().at("S"), handed);
}

TEST_F(ConvertNodeTest, ExtraDataChainMovesBehindTheList)
{
    nif::Ref<nif::NiStringExtraData> listed = StringExtra("L");
    nif::Ref<nif::NiStringExtraData> e1 = StringExtra("E1");
    nif::Ref<nif::NiStringExtraData> e2 = StringExtra("E2");
    // E1 and E2 form a linked chain hung off the node, apart from the list entry L.
    e1->SetNextExtraData(e2);
    nif::Ref<nif::NiNode> node = Node("N");
    node->AddExtraData(listed);
    node->SetExtraData(e1);

    Convert(node);

    // The chain is appended after the existing list entries in chain order, then unlinked so no
    // record is reached twice.
    const std::vector<nif::Ref<nif::NiExtraData>> list = node->GetExtraDataList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], listed);
    EXPECT_EQ(list[1], e1);
    EXPECT_EQ(list[2], e2);
    EXPECT_FALSE(node->GetExtraData());
    EXPECT_FALSE(e1->GetNextExtraData());
}

TEST_F(ConvertNodeTest, ExtraDataChainOfAReadNodeEndsInTheWrittenList)
{
    nif::Ref<nif::NiStringExtraData> e1 = StringExtra("E1");
    e1->SetNextExtraData(StringExtra("E2"));
    nif::Ref<nif::NiNode> written = Node("N");
    written->SetExtraData(e1);
    // Written in the Morrowind layout and read back, so the chain comes from a parsed file.
    nif::Ref<nif::NiNode> node = nif::DynamicCast<nif::NiNode>(
        nif::ReadNifTree(nif::WriteNifTree(written, nif::MorrowindInfo()), "chain.nif"));

    Convert(node);

    // Written in the Skyrim layout and read again; both records must survive as list entries,
    // matched by their string data.
    nif::Ref<nif::NiNode> out = nif::DynamicCast<nif::NiNode>(
        nif::ReadNifTree(nif::WriteNifTree(node, nif::SkyrimInfo()), "out.nif"));
    const std::vector<nif::Ref<nif::NiExtraData>> list = out->GetExtraDataList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(nif::DynamicCast<nif::NiStringExtraData>(list[0])->GetData(), "E1");
    EXPECT_EQ(nif::DynamicCast<nif::NiStringExtraData>(list[1])->GetData(), "E2");
}

// A malformed file may list one child twice; it is converted and added once.
TEST_F(ConvertNodeTest, ChildListedTwiceIsConvertedAndAddedOnce)
{
    nif::Ref<nif::NiTriShape> s = Shape("S");
    nif::Ref<nif::NiNode> m = Node("M", {Shape("T")});
    nif::Ref<nif::NiNode> built = Node("N", {s, Shape("Other"), m, Node("Other2")});
    // The node's child list becomes S, S, M, M, so S and M each appear twice.
    nif::Ref<nif::NiNode> node = WithChildList(built, built, {s, s, m, m});

    Convert(node);

    EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"S", "M"}));
    EXPECT_EQ(ChildNames(nif::DynamicCast<nif::NiNode>(node->GetChildren()[1])), std::vector<std::string>{"T"});
    // One call for S and one for T inside M; the repeated entries are not converted again.
    EXPECT_EQ(engine.calls.size(), 2u);
}

// An object listed by two nodes stays in both lists and is converted once.
TEST_F(ConvertNodeTest, SharedChildStaysInBothListsAndIsConvertedOnce)
{
    nif::Ref<nif::NiTriShape> x = Shape("X");
    nif::Ref<nif::NiNode> b = Node("B", {x});
    nif::Ref<nif::NiNode> c = Node("C", {Shape("Y")});
    nif::Ref<nif::NiNode> built = Node("A", {b, c});
    // C's child list is set to hold X, which B also lists, so X is shared.
    nif::Ref<nif::NiNode> a = WithChildList(built, c, {x});

    Convert(a);

    nif::Ref<nif::NiNode> readB = nif::DynamicCast<nif::NiNode>(a->GetChildren()[0]);
    nif::Ref<nif::NiNode> readC = nif::DynamicCast<nif::NiNode>(a->GetChildren()[1]);
    ASSERT_EQ(ChildNames(readB), std::vector<std::string>{"X"});
    ASSERT_EQ(ChildNames(readC), std::vector<std::string>{"X"});
    // Both lists hold the same object, and its parent link ends on C, the later of the two.
    EXPECT_EQ(readB->GetChildren()[0], readC->GetChildren()[0]);
    EXPECT_EQ(readC->GetChildren()[0]->GetParent(), readC);
    // X is converted only once.
    EXPECT_EQ(engine.calls.size(), 1u);
}

// A child that a node converted earlier has taken already is not added a
// second time.
TEST_F(ConvertNodeTest, ChildAlreadyPlacedBelowAnEarlierSiblingIsNotAddedAgain)
{
    nif::Ref<nif::NiNode> x = Node("X", {Shape("S")});
    nif::Ref<nif::NiNode> b = Node("B", {x});
    nif::Ref<nif::NiNode> built = Node("A", {b, Node("Y")});
    // A's list names B and then X, though X already sits under B.
    nif::Ref<nif::NiNode> a = WithChildList(built, built, {b, x});

    Convert(a);

    // B is converted first and takes X, so the later entry for X in A's list is skipped.
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"B"});
    EXPECT_EQ(ChildNames(nif::DynamicCast<nif::NiNode>(a->GetChildren()[0])), std::vector<std::string>{"X"});
    // S, below X, is converted once.
    EXPECT_EQ(engine.calls.size(), 1u);
}

TEST_F(ConvertNodeTest, CycleIsNotFollowedOrKept)
{
    nif::Ref<nif::NiNode> b = Node("B", {Shape("S")});
    nif::Ref<nif::NiNode> a = Node("A", {b});
    // B lists A back, closing a loop.
    b->AddChild(a);

    Convert(a);

    // The back-link to A is dropped from B's list, and S is converted once.
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"B"});
    EXPECT_EQ(ChildNames(b), std::vector<std::string>{"S"});
    EXPECT_EQ(engine.calls.size(), 1u);
}

}  // namespace
}  // namespace enginetest
