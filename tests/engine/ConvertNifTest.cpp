/*
 * Tests ConvertNif end to end: it writes a Morrowind-version source and a Skyrim template,
 * converts them, and reads the destination back. A conversion logs the three paths and the texture
 * path, then loads the source root, which must be a NiNode or a NiTriShape. The template root must
 * be a BSFadeNode. The converted source children are rebuilt under the template root, which keeps
 * its flags and extra data, and the result is saved as 20.2.0.7. A failure returns a ConvertResult
 * code, logs an Error line and writes no destination. PresetRootEngine and RecordingEngine replace
 * parts of the engine to inject roots or record shape calls.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Hespin::ConvertResult;
using Hespin::LogType;

// Hands the driver a source root built in memory.
class PresetRootEngine : public RecordingEngine {
public:
    // Ignores the source path and returns a tree built in memory, such as a cycle or a very deep
    // tree, while logging the same root line as a real load.
    explicit PresetRootEngine(nif::Ref<nif::NiNode> root) : root_(std::move(root)) {}

    nif::Ref<nif::NiNode> LoadRootNode(const std::string&, const std::string& prefix) override
    {
        ReportMessage(LogType::Info, prefix + " root is NiNode.");
        return root_;
    }

private:
    nif::Ref<nif::NiNode> root_;
};

class ConvertNifTest : public EngineFileTest {
protected:
    // Each test starts with a valid template at templ, and every log line goes to CaptureLine so
    // CapturedLines holds it. Tests that need another template overwrite the file.
    void SetUp() override
    {
        EngineFileTest::SetUp();
        WriteSkyrim(templ, TemplateRoot());
        engine.SetLogHandler(&CaptureLine);
    }

    ConvertResult Convert() { return engine.ConvertNif(source, destination, templ); }

    // The four Info lines every conversion with three paths logs first, in this order. The texture
    // reads "- none -" when no texture path was set.
    std::vector<LogLine> InputLines(const std::string& texture) const
    {
        return {{LogType::Info, "Source:  " + source},
                {LogType::Info, "Template:  " + templ},
                {LogType::Info, "Destination:  " + destination},
                {LogType::Info, "Texture:  " + texture}};
    }

    Hespin::VantrelUtility engine;
};

TEST_F(ConvertNifTest, RebuildsTheSourceTreeUnderTheTemplateRoot)
{
    nif::Ref<nif::NiTriStrips> strips = nif::Make<nif::NiTriStrips>();
    strips->SetName("X");
    nif::Ref<nif::RootCollisionNode> collision = nif::Make<nif::RootCollisionNode>();
    collision->SetName("C");
    collision->AddChild(Shape("C1"));
    nif::Ref<nif::NiTriShape> a = Shape("A");
    nif::Ref<nif::NiTriShape> d = Shape("D");
    nif::Ref<nif::NiNode> b = Node("B", {Shape("B1")});
    nif::Ref<nif::NiNode> e = Node("E");
    nif::Ref<nif::NiNode> root = Node("Scene", {a, b, collision, d, e, strips});
    root->AddProperty(Alpha(0x1ED, 10));
    WriteMorrowind(source, WithChildList(root, root, {a, b, collision, d, e, strips}));
    engine.SetTexturePath("textures\\m\\");

    ASSERT_EQ(Convert(), ConvertResult::Success);

    std::vector<LogLine> expected = InputLines("textures\\m\\");
    expected.push_back({LogType::Info, "source root is NiNode."});
    EXPECT_EQ(CapturedLines(), expected);
    EXPECT_EQ(engine.GetMessageLog(), Texts(expected));

    nif::NifInfo info;
    nif::Ref<nif::NiNode> out = ReadNode(destination, &info);
    EXPECT_EQ(info.version, nif::V20_2_0_7);
    EXPECT_EQ(info.userVersion, 12u);
    EXPECT_EQ(info.userVersion2, 83u);
    EXPECT_EQ(info.creator, "");
    EXPECT_EQ(info.exportInfo1, "");
    EXPECT_EQ(info.exportInfo2, "");
    ASSERT_TRUE(nif::DynamicCast<nif::BSFadeNode>(out));
    EXPECT_EQ(out->GetName(), "Scene");
    ASSERT_EQ(ChildNames(out), (std::vector<std::string>{"D", "A", "B", "E"}));
    EXPECT_EQ(ChildNames(nif::DynamicCast<nif::NiNode>(out->GetChildren()[2])), std::vector<std::string>{"B1"});
    // The template root keeps its own extra data and properties.
    ASSERT_EQ(out->GetExtraDataList().size(), 1u);
    EXPECT_TRUE(nif::DynamicCast<nif::BSXFlags>(out->GetExtraDataList()[0]));
    EXPECT_TRUE(out->GetProperties().empty());
}

// A RootCollisionNode below the top level is written as a plain NiNode with the same name and
// children, and its flags gain bit 0: 0xC becomes 0xD.
TEST_F(ConvertNifTest, DeeperCollisionNodeIsWrittenAsAHiddenNodeWithItsShapes)
{
    nif::Ref<nif::RootCollisionNode> collision = nif::Make<nif::RootCollisionNode>();
    collision->SetName("Collision");
    collision->SetFlags(0xC);
    collision->AddChild(Shape("C1"));
    collision->AddChild(Shape("C2"));
    WriteMorrowind(source, Node("Scene", {Node("Part", {collision})}));

    ASSERT_EQ(Convert(), ConvertResult::Success);

    const nif::Ref<nif::NiNode> part = nif::DynamicCast<nif::NiNode>(ReadNode(destination)->GetChildren().at(0));
    ASSERT_TRUE(part);
    const nif::Ref<nif::NiNode> written = nif::DynamicCast<nif::NiNode>(part->GetChildren().at(0));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GetTypeName(), "NiNode");
    EXPECT_EQ(written->GetName(), "Collision");
    EXPECT_EQ(written->GetFlags(), 0xDu);
    EXPECT_EQ(ChildNames(written), (std::vector<std::string>{"C1", "C2"}));
}

// Only the template root's collision object and children are dropped. Its flags 0x8000F and its
// single extra data entry stay, and its name becomes the source root's "Scene".
TEST_F(ConvertNifTest, TemplateRootLosesCollisionAndChildrenOnly)
{
    nif::Ref<nif::BSFadeNode> root = TemplateRoot();
    root->SetCollisionObject(nif::Make<nif::NiCollisionObject>());
    root->AddChild(Node("TemplateExtraNode"));
    root->SetFlags(0x8000F);
    WriteSkyrim(templ, root);
    WriteMorrowind(source, Node("Scene", {Node("N")}));

    ASSERT_EQ(Convert(), ConvertResult::Success);

    nif::Ref<nif::NiNode> out = ReadNode(destination);
    EXPECT_EQ(out->GetName(), "Scene");
    EXPECT_FALSE(out->GetCollisionObject());
    EXPECT_EQ(out->GetFlags(), 0x8000Fu);
    EXPECT_EQ(out->GetExtraDataList().size(), 1u);
    EXPECT_EQ(ChildNames(out), std::vector<std::string>{"N"});
}

TEST_F(ConvertNifTest, EmptyTexturePathIsShownAsNone)
{
    WriteMorrowind(source, Node("Scene"));
    ASSERT_EQ(Convert(), ConvertResult::Success);
    ASSERT_GE(CapturedLines().size(), 4u);
    EXPECT_EQ(std::vector<LogLine>(CapturedLines().begin(), CapturedLines().begin() + 4), InputLines("- none -"));
}

// A NiTriShape root is placed as the only child of an unnamed node, and the fifth log line names
// its type.
TEST_F(ConvertNifTest, BareShapeRootIsWrappedInANode)
{
    WriteMorrowind(source, Shape("Lone"));
    ASSERT_EQ(Convert(), ConvertResult::Success);
    EXPECT_EQ(CapturedLines().at(4), (LogLine{LogType::Info, "source root is NiTriShape."}));
    nif::Ref<nif::NiNode> out = ReadNode(destination);
    EXPECT_EQ(out->GetName(), "");
    EXPECT_EQ(ChildNames(out), std::vector<std::string>{"Lone"});
}

// An empty source, destination or template returns MissingArgument before anything is logged. The
// message log and the used-texture set from the earlier run stay as they were, and no file is
// written.
TEST_F(ConvertNifTest, MissingArgumentDoesNothing)
{
    WriteMorrowind(source, Node("Scene"));
    ASSERT_EQ(Convert(), ConvertResult::Success);
    engine.ReportMessage(LogType::TextureUsed, "Txt-Used: kept.dds");
    const std::vector<std::string> log = engine.GetMessageLog();
    CapturedLines().clear();

    const std::string other = dir.File("other.nif");
    const std::string args[][3] = {{"", other, templ}, {source, "", templ}, {source, other, ""}};
    for (const auto& a : args) {
        EXPECT_EQ(engine.ConvertNif(a[0], a[1], a[2]), ConvertResult::MissingArgument);
        EXPECT_TRUE(CapturedLines().empty());
        EXPECT_EQ(engine.GetMessageLog(), log);
        EXPECT_EQ(engine.GetUsedTextures(), std::set<std::string>{"Txt-Used: kept.dds"});
    }
    EXPECT_FALSE(fs::exists(other));
}

// Any other root type logs a Warning with its type name and then an Error without a reason suffix,
// and nothing is written.
TEST_F(ConvertNifTest, SourceRootOfUnhandledTypeIsRefused)
{
    const nif::Ref<nif::NiObject> roots[] = {nif::Make<nif::NiTriStrips>(), Alpha(0, 0)};
    for (const nif::Ref<nif::NiObject>& root : roots) {
        CapturedLines().clear();
        WriteMorrowind(source, root);
        EXPECT_EQ(Convert(), ConvertResult::SourceNotReadable);
        std::vector<LogLine> expected = InputLines("- none -");
        expected.push_back({LogType::Warning, "source root has unhandled type: " + root->GetTypeName()});
        expected.push_back({LogType::Error, "Can't open '" + source + "' as input"});
        EXPECT_EQ(CapturedLines(), expected);
        EXPECT_EQ(engine.GetMessageLog(), Texts(expected));
        EXPECT_FALSE(fs::exists(destination));
    }
}

// The template is checked after the source root loads, so exactly six lines appear: four input
// lines, the source root line and the Error.
TEST_F(ConvertNifTest, TemplateRootMustBeAFadeNode)
{
    WriteMorrowind(source, Node("Scene"));
    const nif::Ref<nif::NiObject> roots[] = {Node("Plain", {Shape("S")}), Shape("S")};
    for (const nif::Ref<nif::NiObject>& root : roots) {
        CapturedLines().clear();
        WriteSkyrim(templ, root);
        EXPECT_EQ(Convert(), ConvertResult::TemplateNotUsable);
        ASSERT_EQ(CapturedLines().size(), 6u);
        EXPECT_EQ(CapturedLines()[4].text, "source root is NiNode.");
        EXPECT_EQ(CapturedLines()[5], (LogLine{LogType::Error, "Can't open '" + templ + "' as template"}));
        EXPECT_FALSE(fs::exists(destination));
    }
}

// Only the template root's first child is checked for a NiTriShape. A childless root and one whose
// first child is a node both log "Template has no NiTriShape." last, and both still convert the
// nodes.
TEST_F(ConvertNifTest, TemplateWithoutLeadingShapeStillConvertsNodes)
{
    WriteMorrowind(source, Node("Scene", {Node("N", {Node("M")})}));
    nif::Ref<nif::BSFadeNode> childless = nif::Make<nif::BSFadeNode>();
    nif::Ref<nif::NiNode> first = Node("First");
    nif::Ref<nif::NiTriShape> second = Shape("Second");  // only the first child counts
    nif::Ref<nif::BSFadeNode> built = nif::Make<nif::BSFadeNode>();
    built->AddChild(first);
    built->AddChild(second);
    nif::Ref<nif::NiNode> nodeFirst = WithChildList(built, built, {first, second});
    for (const nif::Ref<nif::NiNode>& root : {nif::Ref<nif::NiNode>(childless), nodeFirst}) {
        CapturedLines().clear();
        WriteSkyrim(templ, root);
        ASSERT_EQ(Convert(), ConvertResult::Success);
        EXPECT_EQ(CapturedLines().back(), (LogLine{LogType::Info, "Template has no NiTriShape."}));
        EXPECT_EQ(ChildNames(ReadNode(destination)), std::vector<std::string>{"N"});
    }
}

// Both shapes report the same two missed textures. They are logged once each, in set order, after
// the four input lines and the root line, for 7 lines in all. They do not enter the message log,
// which holds 5 entries. templateShapes records one template shape per shape call.
TEST_F(ConvertNifTest, MissingTexturesAreReportedOnceInOrderBeforeTheWrite)
{
    WriteMorrowind(source, Node("Scene", {Shape("A"), Node("N", {Shape("B")})}));
    RecordingEngine recording;
    recording.SetLogHandler(&CaptureLine);
    recording.missedOnEachShape = {"Txt-Missed: b_n.dds", "Txt-Missed: a.dds"};

    ASSERT_EQ(recording.ConvertNif(source, destination, templ), ConvertResult::Success);

    const std::vector<LogLine>& lines = CapturedLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], (LogLine{LogType::TextureMissed, "Txt-Missed: a.dds"}));
    EXPECT_EQ(lines[6], (LogLine{LogType::TextureMissed, "Txt-Missed: b_n.dds"}));
    EXPECT_EQ(recording.GetMessageLog().size(), 5u);
    EXPECT_EQ(recording.GetMissedTextures(), (std::set<std::string>{"Txt-Missed: a.dds", "Txt-Missed: b_n.dds"}));
    ASSERT_EQ(recording.templateShapes.size(), 2u);
    EXPECT_EQ(recording.templateShapes[0]->GetName(), "TemplateShape");
    EXPECT_TRUE(fs::exists(destination));
}

// Some exporters end their strings with a NUL byte; a texture name ends there,
// and the log names the texture that the file names.
TEST_F(ConvertNifTest, TextureNameEndsAtItsNulByte)
{
    // Thirteen bytes, with the NUL at index 8 followed by "junk".
    const std::string storedName("tx_a.tga\0junk", 13);
    nif::Ref<nif::NiTriShape> shape = Shape("A");
    shape->AddProperty(Texturing(storedName));
    WriteMorrowind(source, Node("Scene", {shape}));
    std::ifstream in(source, std::ios::binary);
    const std::string sourceBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checks that the file really stores the junk: a 32-bit little-endian length of 13 followed by
    // all thirteen bytes.
    ASSERT_NE(sourceBytes.find(std::string(1, '\x0D') + std::string(3, '\0') + storedName), std::string::npos);
    engine.SetTexturePath("textures\\m\\");

    ASSERT_EQ(Convert(), ConvertResult::Success);

    nif::Ref<nif::NiNode> out = ReadNode(destination);
    ASSERT_EQ(out->GetChildren().size(), 1u);
    const auto outShape = nif::DynamicCast<nif::NiTriShape>(out->GetChildren()[0]);
    ASSERT_TRUE(outShape);
    const auto shader = nif::DynamicCast<nif::BSLightingShaderProperty>(outShape->GetBSProperty(0));
    ASSERT_TRUE(shader && shader->GetTextureSet());
    const std::vector<std::string> textures = shader->GetTextureSet()->GetTextures();
    ASSERT_GE(textures.size(), 2u);
    // The name is cut at the NUL, given the texture path and a .dds extension, and the second slot
    // gets the same name with "_n". The used-texture line and set carry the first name.
    EXPECT_EQ(textures[0], "textures\\m\\tx_a.dds");
    EXPECT_EQ(textures[1], "textures\\m\\tx_a_n.dds");
    const std::vector<LogLine>& lines = CapturedLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), LogLine{LogType::TextureUsed, "Txt-Used: " + textures[0]}),
              lines.end());
    EXPECT_EQ(engine.GetUsedTextures(), std::set<std::string>{"Txt-Used: " + textures[0]});
}

// The NiAlphaProperty on the source root reaches neither shape call: not for A directly under the
// root, nor for B inside N.
TEST_F(ConvertNifTest, TopLevelShapesGetNoAlphaFromTheSourceRoot)
{
    nif::Ref<nif::NiNode> root = Node("Scene", {Shape("A"), Node("N", {Shape("B")})});
    root->AddProperty(Alpha(0x1ED, 10));
    WriteMorrowind(source, root);
    RecordingEngine recording;
    ASSERT_EQ(recording.ConvertNif(source, destination, templ), ConvertResult::Success);
    ASSERT_EQ(recording.calls.size(), 2u);
    EXPECT_FALSE(recording.calls[0].alpha);
    EXPECT_FALSE(recording.calls[1].alpha);
}

// Files that cannot be read end the conversion with a reason, never with an
// exception, and write nothing.
TEST_F(ConvertNifTest, UnreadableInputsAreReportedWithTheReason)
{
    std::vector<uint8_t> valid = nif::WriteNifTree(Node("Scene"), nif::MorrowindInfo());
    const std::string missing = dir.File("missing.nif");
    const std::string folder = dir.File("folder.nif");
    const std::string garbage = dir.File("garbage.nif");
    const std::string truncated = dir.File("truncated.nif");
    const std::string empty = dir.File("empty.nif");
    fs::create_directory(folder);
    std::ofstream(garbage) << "this is no model";
    // Only the first half of a valid file's bytes is written.
    std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(valid.data()), valid.size() / 2);
    std::ofstream{empty};
    const std::string goodSource = dir.File("good.nif");
    WriteMorrowind(goodSource, Node("Scene"));

    for (const std::string& bad : {missing, folder, garbage, truncated, empty}) {
        for (bool asTemplate : {false, true}) {
            CapturedLines().clear();
            const ConvertResult result = asTemplate ? engine.ConvertNif(goodSource, destination, bad)
                                                    : engine.ConvertNif(bad, destination, templ);
            EXPECT_EQ(result, asTemplate ? ConvertResult::TemplateNotUsable : ConvertResult::SourceNotReadable);
            const std::string start = "Can't open '" + bad + (asTemplate ? "' as template: " : "' as input: ");
            ASSERT_FALSE(CapturedLines().empty());
            const LogLine& last = CapturedLines().back();
            EXPECT_EQ(last.type, LogType::Error);
            EXPECT_TRUE(last.text.starts_with(start) && last.text.size() > start.size()) << last.text;
            EXPECT_FALSE(fs::exists(destination));
        }
    }
}

// A destination in a missing folder, or one that names a folder, returns DestinationNotWritable
// with "Can't write '<path>': " and a reason. The folder stays an empty directory.
TEST_F(ConvertNifTest, UnwritableDestinationIsReportedAndNoSuccess)
{
    WriteMorrowind(source, Node("Scene"));
    const std::string folder = dir.File("folder");
    fs::create_directory(folder);
    for (const std::string& target : {dir.File("no-such-folder/out.nif"), folder}) {
        CapturedLines().clear();
        EXPECT_EQ(engine.ConvertNif(source, target, templ), ConvertResult::DestinationNotWritable);
        const LogLine& last = CapturedLines().back();
        EXPECT_EQ(last.type, LogType::Error);
        EXPECT_TRUE(last.text.starts_with("Can't write '" + target + "': ")) << last.text;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

// The source is read in full before the write, so the destination can overwrite it and the result
// reads back as 20.2.0.7.
TEST_F(ConvertNifTest, DestinationMayNameTheSource)
{
    WriteMorrowind(source, Node("Scene", {Shape("A")}));
    ASSERT_EQ(engine.ConvertNif(source, source, templ), ConvertResult::Success);
    nif::NifInfo info;
    EXPECT_EQ(ChildNames(ReadNode(source, &info)), std::vector<std::string>{"A"});
    EXPECT_EQ(info.version, nif::V20_2_0_7);
}

// The file's child list is S, N, S, N, which never includes O or P. Each listed child is added
// once, in order of first appearance, and the unlisted children are not written.
TEST_F(ConvertNifTest, ChildListedTwiceByTheRootIsAddedOnce)
{
    nif::Ref<nif::NiTriShape> s = Shape("S");
    nif::Ref<nif::NiNode> n = Node("N", {Shape("T")});
    nif::Ref<nif::NiNode> root = Node("Scene", {s, n, Shape("O"), Node("P")});
    WriteMorrowind(source, WithChildList(root, root, {s, n, s, n}));

    ASSERT_EQ(Convert(), ConvertResult::Success);

    nif::Ref<nif::NiNode> out = ReadNode(destination);
    EXPECT_EQ(ChildNames(out), (std::vector<std::string>{"S", "N"}));
    EXPECT_EQ(ChildNames(nif::DynamicCast<nif::NiNode>(out->GetChildren()[1])), std::vector<std::string>{"T"});
}

// A's child is the root, so walking the tree returns to "Scene", and the error names that node.
TEST_F(ConvertNifTest, NodeCycleIsRefused)
{
    nif::Ref<nif::NiNode> a = Node("A");
    nif::Ref<nif::NiNode> root = Node("Scene", {Node("B", {a})});
    a->AddChild(root);
    PresetRootEngine cyclic(root);
    cyclic.SetLogHandler(&CaptureLine);

    EXPECT_EQ(cyclic.ConvertNif(source, destination, templ), ConvertResult::SourceNotReadable);
    EXPECT_EQ(CapturedLines().back(),
              (LogLine{LogType::Error,
                       "Can't open '" + source + "' as input: the node tree has a cycle through NiNode 'Scene'"}));
    EXPECT_FALSE(fs::exists(destination));
    a->ClearChildren();  // lets the cycle go
}

// The chain is 600 nodes deep, past the 512-level limit the error reports, so the conversion stops
// with SourceNotReadable and writes nothing.
TEST_F(ConvertNifTest, TooDeepTreeIsRefused)
{
    nif::Ref<nif::NiNode> root = Node("Scene");
    nif::Ref<nif::NiNode> last = root;
    for (int i = 0; i < 600; ++i) {
        nif::Ref<nif::NiNode> next = Node(std::string("N").append(std::to_string(i)));
        last->AddChild(next);
        last = next;
    }
    PresetRootEngine deep(root);
    deep.SetLogHandler(&CaptureLine);

    EXPECT_EQ(deep.ConvertNif(source, destination, templ), ConvertResult::SourceNotReadable);
    EXPECT_EQ(CapturedLines().back(),
              (LogLine{LogType::Error, "Can't open '" + source + "' as input: the node tree is nested deeper than 512 levels"}));
    EXPECT_FALSE(fs::exists(destination));
}

}  // namespace
}  // namespace enginetest
