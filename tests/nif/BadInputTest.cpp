// Damaged and foreign files: each is refused with a NifError that names the
// file and what is wrong, and nothing crashes or allocates beyond the file.
#include <functional>

#include "TestSupport.h"

namespace nif {
namespace {

using Mutation = std::function<void(std::vector<uint8_t>&)>;

// Copies the value's bytes in host order over four bytes at `at`; the caller keeps `at + 4` within
// the buffer.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    std::memcpy(b.data() + at, &v, 2);
}

// Returns the offset of the first occurrence of `text` in the bytes, and records a test failure
// when it is absent.
size_t Find(const std::vector<uint8_t>& b, const std::string& text)
{
    auto at = std::search(b.begin(), b.end(), text.begin(), text.end());
    EXPECT_NE(at, b.end()) << text;
    return static_cast<size_t>(at - b.begin());
}

// Overwrites in place, so the buffer keeps its length and offsets after the match stay valid; `to`
// must fit after the match.
void Replace(std::vector<uint8_t>& b, const std::string& from, const std::string& to)
{
    std::copy(to.begin(), to.end(), b.begin() + Find(b, from));
}

// Offsets in the Morrowind scene (see PinnedBytes.MorrowindScene).
constexpr size_t kMwNumBlocks = 44;
constexpr size_t kMwRootHasBoundingVolume = 144;
constexpr size_t kMwRootNumChildren = 148;
constexpr size_t kMwRootChild = 152;
// Counted from the start of the shape's type name text found by Find, not from the start of a
// block.
constexpr size_t kMwShapeDataLinkAfterType = 107; // from the text of the shape's type name
// Offsets in the Skyrim scene (see PinnedBytes.SkyrimScene).
constexpr size_t kSkBSVersion = 52;
constexpr size_t kSkEndian = 43;
constexpr size_t kSkUserVersion = 44;
constexpr size_t kSkAuthorLength = 56;
constexpr size_t kSkNumStrings = 238;
constexpr size_t kSkTypeIndex = 196;
constexpr size_t kSkBlockSize = 210;
constexpr size_t kSkRootName = 276;
constexpr size_t kSkRootNumChildren = 352;

// `skyrim` chooses which scene and header info are written; every string in `expected` must appear
// somewhere in the error message.
struct BadCase {
    const char* name;
    bool skyrim;
    Mutation mutate;
    std::vector<std::string> expected; // parts of the message
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, IsRefusedWithAClearError)
{
    const BadCase& c = GetParam();
    // Starts from a valid file written from the test scene, so each error comes only from the
    // case's mutation.
    std::vector<uint8_t> bytes = WriteNifTree(test::MakeScene(c.skyrim), c.skyrim ? SkyrimInfo() : MorrowindInfo());
    c.mutate(bytes);
    try {
        ReadNifList(bytes, "bad.nif");
        FAIL() << "read without error";
    } catch (const NifError& e) {
        const std::string message = e.what();
        // The message must start with the name given to ReadNifList followed by ": ".
        EXPECT_EQ(message.rfind("bad.nif: ", 0), 0u) << message;
        for (const std::string& part : c.expected)
            EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' missing from: " << message;
    }
}

const BadCase kBadCases[] = {
    {"Empty", false, [](auto& b) { b.clear(); }, {"not a NIF file"}},
    {"Text", false, [](auto& b) { b.assign({'h', 'e', 'l', 'l', 'o', '\n', 'x'}); }, {"not a NIF file"}},
    {"HeaderLineOnly", false, [](auto& b) { b.resize(40); }, {"the file ends too early"}},
    {"OtherVersion", false, [](auto& b) { Put32(b, 40, 0x04010000); }, {"unsupported NIF version 4.1.0.0"}},
    {"SkyrimSpecialEdition", true, [](auto& b) { Put32(b, kSkBSVersion, 100); },
     {"unsupported NIF version 20.2.0.7", "user version 2 100"}},
    {"SkyrimOtherUserVersion", true, [](auto& b) { Put32(b, kSkUserVersion, 11); },
     {"unsupported NIF version 20.2.0.7 with user version 11 and user version 2 83;"}},
    {"NoBethesdaHeader", true, [](auto& b) { Put32(b, kSkUserVersion, 0); },
     {"at offset 0x34: unsupported NIF version 20.2.0.7 with user version 0;"}},
    {"BigEndian", true, [](auto& b) { b[kSkEndian] = 0; }, {"big-endian"}},
    {"ExportTextBeyondTheFile", true, [](auto& b) { b.resize(kSkAuthorLength + 1); },
     {"at offset 0x39: the file ends too early: 1 bytes needed, 0 left"}},
    {"BlockCountBeyondTheFile", false, [](auto& b) { Put32(b, kMwNumBlocks, 0x10000000); },
     {"the header lists 268435456 blocks, more than the file can hold"}},
    {"StringCountBeyondTheFile", true, [](auto& b) { Put32(b, kSkNumStrings, 0x01000000); },
     {"count 16777216 of Strings"}},
    {"TruncatedMorrowind", false, [](auto& b) { b.resize(b.size() / 2); }, {"block", "ends too early"}},
    {"TruncatedSkyrim", true, [](auto& b) { b.resize(b.size() - 20); }, {"block", "runs past the end"}},
    {"UnknownMorrowindType", false, [](auto& b) { Replace(b, "NiAlphaProperty", "NiAlphaPropertX"); },
     {"block 5", "unknown block type 'NiAlphaPropertX'", "offset 0x"}},
    {"CountBeyondTheFile", false,
     [](auto& b) { Put16(b, Find(b, "NiTriShapeData") + 14, 0xFFFF); },
     {"block 6 (NiTriShapeData)", "count 65535", "bytes"}},
    {"HugeChildCount", true, [](auto& b) { Put32(b, kSkRootNumChildren, 0x7FFFFFFF); },
     {"block 0 (NiNode)", "count 2147483647 of Children"}},
    {"LinkOutOfRange", false, [](auto& b) { Put32(b, kMwRootChild, 99); },
     {"block 0 (NiNode)", "link 99 is out of range"}},
    {"LinkToWrongClass", false,
     [](auto& b) { Put32(b, Find(b, "NiTriShape") + kMwShapeDataLinkAfterType, 5); },
     {"block 2 (NiTriShape)", "block 5 (NiAlphaProperty)", "NiGeometryData is expected"}},
    {"NodeIsItsOwnChild", false, [](auto& b) { Put32(b, kMwRootChild, 0); }, {"block 0 (NiNode)", "link cycle"}},
    {"ChildCountWithoutChildren", false, [](auto& b) { Put32(b, kMwRootNumChildren, 3); }, {"block"}},
    {"BytesAfterTheFooter", false, [](auto& b) { b.insert(b.end(), {1, 2, 3, 4}); }, {"4 bytes follow"}},
    {"RootOutOfRange", false, [](auto& b) { Put32(b, b.size() - 4, 7); }, {"root link 7 is out of range"}},
    {"NoRoot", false,
     [](auto& b) {
         // Drops the final four bytes, then zeroes the four bytes that now end the file; the
         // reader must report that no root is listed.
         b.resize(b.size() - 4);
         Put32(b, b.size() - 4, 0);
     },
     {"lists no root"}},
    {"NestedBoundingVolumes", false,
     [](auto& b) {
         // Replaces the root's four-byte value of 1 with the same 1 followed by 100 nested unions
         // of one and a 20-byte zero sphere, so the reader must refuse the nesting rather than
         // recurse without limit.
         std::vector<uint8_t> nest{1, 0, 0, 0}; // Has Bounding Volume
         for (int i = 0; i < 100; ++i)
             nest.insert(nest.end(), {4, 0, 0, 0, 1, 0, 0, 0}); // a union of one
         nest.insert(nest.end(), 20, 0);                      // a sphere
         b.erase(b.begin() + kMwRootHasBoundingVolume, b.begin() + kMwRootHasBoundingVolume + 4);
         b.insert(b.begin() + kMwRootHasBoundingVolume, nest.begin(), nest.end());
     },
     {"block 0 (NiNode)", "nested"}},
    {"LinksNestTooDeep", false,
     [](auto& b) {
         // Builds a chain of 1001 nodes and replaces the bytes entirely, one level deeper than the
         // 1000 the message names.
         auto root = Make<NiNode>();
         Ref<NiNode> node = root;
         for (int i = 0; i < 1000; ++i) {
             auto child = Make<NiNode>();
             node->AddChild(child);
             node = child;
         }
         b = WriteNifTree(root, MorrowindInfo());
     },
     {"block 0 (NiNode)", "nest more than 1000 blocks deep"}},
    {"BlockSizeTooLarge", true, [](auto& b) { Put32(b, kSkBlockSize, 100); }, {"block 0 (NiNode)", "of its 100 bytes"}},
    {"BlockSizeTooSmall", true, [](auto& b) { Put32(b, kSkBlockSize, 20); }, {"block 0 (NiNode)", "past the end of the block"}},
    {"StringIndexOutOfRange", true, [](auto& b) { Put32(b, kSkRootName, 99); }, {"block 0 (NiNode)", "string index 99"}},
    {"TypeIndexOutOfRange", true, [](auto& b) { Put16(b, kSkTypeIndex, 50); }, {"type index 50"}},
};

// Names each instance after its case, so a failure shows which mutation was read.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The header line, newline included, must end within the first 128 bytes.
TEST(BadInputFile, HeaderLineEndsWithin128Bytes)
{
    const std::vector<uint8_t> scene = WriteNifTree(test::MakeScene(false), MorrowindInfo());
    // Pads the first line with spaces before its newline until `length` characters precede it;
    // with the newline at offset 30 and length 127, 97 spaces are inserted.
    auto withLineOf = [&](size_t length) { // characters before the newline
        std::vector<uint8_t> bytes = scene;
        const size_t newline = Find(bytes, "\n");
        bytes.insert(bytes.begin() + newline, length - newline, ' ');
        return bytes;
    };
    // 127 characters plus the newline end at byte 128 and are accepted; one more character is
    // refused with the exact message below.
    EXPECT_NO_THROW(ReadNifList(withLineOf(127), "long.nif"));
    try {
        ReadNifList(withLineOf(128), "long.nif");
        FAIL() << "read without error";
    } catch (const NifError& e) {
        EXPECT_STREQ(e.what(), "long.nif: at offset 0x0: not a NIF file (no NetImmerse or Gamebryo header line)");
    }
}

TEST(BadInputFile, MissingFileAndFolderNameThePath)
{
    test::TempDir dir;
    // A missing file and an existing folder must both fail with a message starting with the path
    // as given.
    for (const auto& path : {dir / "missing.nif", dir.Path()}) {
        try {
            ReadNifTree(path.string());
            FAIL() << "read " << path;
        } catch (const NifError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace nif
