/*
 * Reads and writes whole model files. A Reader parses the header, each block and the root list
 * from a byte span, then resolves links. Writing first walks the object graph from a root to
 * number the blocks and gather their strings, then writes the block bodies before the header,
 * which must list their types and sizes. Both directions use one NifStream whose mode decides
 * whether Sync calls read, collect or write, so Header::Sync and the blocks' Sync methods serve
 * all three. Links read from blocks stay pending until every block exists and has been checked for
 * range, type, cycles and depth.
 */
#include "nif/NifFile.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "FileIO.h"
#include "nif/NifError.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/TypeVersions.h"

namespace nif {

namespace {

constexpr std::string_view kNetImmerse = "NetImmerse File Format, Version ";
constexpr std::string_view kGamebryo = "Gamebryo File Format, Version ";

std::string VersionText(uint32_t v)
{
    return std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "." + std::to_string((v >> 8) & 0xFF)
           + "." + std::to_string(v & 0xFF);
}

// Keeps printable ASCII as is and spells each other byte as \xNN, so a damaged type name can go
// into an error message; a fully printable name returns without rebuilding.
std::string Printable(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string(text);
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Appended to each unsupported-version message raised while reading.
std::string Supported()
{
    return "; only 4.0.0.2 (Morrowind) and 20.2.0.7 with user version 12 and user version 2 83 (Skyrim) "
           "are supported";
}

// `Header String`: "NetImmerse File Format, Version x.x.x.x" up to 10.0.1.2,
// "Gamebryo File Format, ..." from 10.1.0.0 on, ending with a newline. Read,
// any such line within the first 128 bytes will do.
void SyncHeaderLine(NifStream& s, uint32_t version)
{
    if (!s.IsReading()) {
        std::string line = std::string(version >= V10_1_0_0 ? kGamebryo : kNetImmerse) + VersionText(version) + "\n";
        s.Raw(line.data(), line.size());
        return;
    }
    constexpr size_t kMaxLine = 128;
    const size_t start = s.Offset();
    std::string line;
    bool ended = false;
    // Reads byte by byte until a newline, the end of input or 128 bytes. The version text in the
    // line is never parsed; the binary version field that follows is the one used.
    for (size_t i = 0; i < kMaxLine && s.Remaining() > 0 && !ended; ++i) {
        char c = 0;
        s.Raw(&c, 1);
        if (c == '\n')
            ended = true;
        else
            line += c;
    }
    // A line with no newline within reach, or with neither prefix, rewinds to where the line began
    // before failing.
    if (!ended || !(line.starts_with(kNetImmerse) || line.starts_with(kGamebryo))) {
        s.Seek(start);
        s.Fail("not a NIF file (no NetImmerse or Gamebryo header line)");
    }
}

// `ExportString`: a byte length, then the text and a closing NUL.
void SyncExportString(NifStream& s, std::string& text)
{
    // Writing counts the closing NUL in the length. std::string keeps a NUL at data()[size()], so
    // the size() + 1 bytes written include it.
    uint8_t length = static_cast<uint8_t>(text.size() + 1);
    s.Sync(length);
    if (s.IsReading()) {
        text.assign(length, '\0');
        s.Raw(text.data(), length);
        // Reading drops one trailing NUL; a length of zero gives an empty text, and a text whose
        // last byte is not NUL is kept whole.
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
    } else {
        s.Raw(text.data(), text.size() + 1);
    }
}

// The file header. Reading checks that it is one the library reads; the
// writer fills it from the blocks it wrote.
struct Header {
    NifInfo info;
    uint32_t numBlocks = 0;
    std::vector<std::string> blockTypes;  // 5.0.0.1 and later
    std::vector<uint16_t> blockTypeIndex; // into blockTypes, one per block
    std::vector<uint32_t> blockSizes;     // 20.2.0.5 and later
    std::vector<std::string> strings;     // 20.1.0.1 and later
    std::vector<uint32_t> groups;         // 5.0.0.6 and later

    void Sync(NifStream& s);
};

void Header::Sync(NifStream& s)
{
    SyncHeaderLine(s, info.version);
    s.Sync(info.version);
    const uint32_t version = info.version;
    // The version is checked as soon as it is read, before any field whose presence depends on it.
    if (s.IsReading() && version != V4_0_0_2 && version != V20_2_0_7)
        s.Fail("unsupported NIF version " + VersionText(version) + Supported());
    if (version >= V20_0_0_3) {
        uint8_t endian = static_cast<uint8_t>(info.endian);
        s.Sync(endian);
        info.endian = endian == 0 ? Endian::Big : Endian::Little;
        if (s.IsReading() && info.endian != Endian::Little)
            s.Fail("big-endian files are not supported");
    }
    if (version >= V10_0_1_8)
        s.Sync(info.userVersion);
    s.Sync(numBlocks);

    // `BS Header`: of the 20.2.0.7 files, only Bethesda's Skyrim ones are read.
    const bool bsHeader = version == V20_2_0_7 && info.userVersion >= 3;
    if (s.IsReading() && version == V20_2_0_7 && !bsHeader)
        s.Fail("unsupported NIF version " + VersionText(version) + " with user version "
               + std::to_string(info.userVersion) + Supported());
    if (bsHeader) {
        s.Sync(info.userVersion2);
        if (s.IsReading() && !IsSkyrim(version, info.userVersion, info.userVersion2))
            s.Fail("unsupported NIF version " + VersionText(version) + " with user version "
                   + std::to_string(info.userVersion) + " and user version 2 " + std::to_string(info.userVersion2)
                   + Supported());
        SyncExportString(s, info.creator);
        SyncExportString(s, info.exportInfo1);
        SyncExportString(s, info.exportInfo2);
    }

    if (version < V5_0_0_1) {
        if (s.IsReading() && numBlocks > s.Remaining() / 8)
            s.Fail("the header lists " + std::to_string(numBlocks) + " blocks, more than the file can hold");
        return;
    }
    // Each count is computed from its vector for writing; reading overwrites it with the stored
    // value before the array is read.
    uint16_t numTypes = s.CountOf<uint16_t>(blockTypes, "Block Types");
    s.Sync(numTypes);
    s.SyncArray(blockTypes, numTypes, 4, "Block Types",
                [](NifStream& st, std::string& name) { st.SyncSizedString(name); });
    s.SyncArray(blockTypeIndex, numBlocks, "Block Type Index");
    // Every block's type index must name a table entry, because ReadBlocks indexes blockTypes with
    // it unchecked.
    if (s.IsReading())
        for (uint32_t i = 0; i < numBlocks; ++i)
            if (blockTypeIndex[i] >= blockTypes.size())
                s.Fail("block " + std::to_string(i) + " has type index " + std::to_string(blockTypeIndex[i])
                       + " but the file lists " + std::to_string(blockTypes.size()) + " block types");
    if (version >= V20_2_0_5)
        s.SyncArray(blockSizes, numBlocks, "Block Size");
    if (version >= V20_1_0_1) {
        uint32_t numStrings = s.CountOf<uint32_t>(strings, "the string table");
        uint32_t maxLength = 0; // written from the strings, not needed to read them
        for (const std::string& text : strings)
            maxLength = std::max<uint32_t>(maxLength, static_cast<uint32_t>(text.size()));
        s.Sync(numStrings);
        s.Sync(maxLength);
        s.SyncArray(strings, numStrings, 4, "Strings",
                    [](NifStream& st, std::string& text) { st.SyncSizedString(text); });
    }
    if (version >= V5_0_0_6)
        s.SyncCounted<uint32_t>(groups, "Groups");
}

// Reads one file from memory.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, const std::string& name)
        : bytes_(bytes), s_(StreamMode::Read, 0, 0, 0)
    {
        s_.SetFileName(name);
        s_.SetInput(bytes.data(), bytes.size());
    }

    std::vector<Ref<NiObject>> Run(NifInfo* infoOut)
    {
        // Links can point forward, so they are checked only once all blocks exist. CheckLinks
        // rejects out-of-range indices before RefuseCycles uses them as array indices.
        NifInfo info = ReadHeader();
        ReadBlocks();
        std::vector<Ref<NiObject>> roots = ReadFooter();
        CheckLinks();
        RefuseCycles(); // before any link is set, so that refused blocks are freed
        for (const NifStream::PendingLink& link : s_.PendingLinks())
            link.assign(link.slot, objects_[link.index].get());
        // AfterRead runs once every link slot is filled, so it can follow links to any block.
        for (const Ref<NiObject>& object : objects_)
            object->AfterRead();
        if (infoOut != nullptr)
            *infoOut = info;
        return roots;
    }

private:
    NifInfo ReadHeader()
    {
        header_.Sync(s_);
        const NifInfo& info = header_.info;
        // The blocks need a stream built with the versions just read. The new one resumes at the
        // offset where the header ended and gets the string table that the blocks' strings index
        // into.
        s_ = Restart(info.version, info.userVersion, info.userVersion2);
        s_.SetStringTable(&header_.strings);
        return info;
    }

    NifStream Restart(uint32_t version, uint32_t user, uint32_t bs)
    {
        NifStream next(StreamMode::Read, version, user, bs);
        next.SetFileName(s_.FileName());
        next.SetInput(bytes_.data(), bytes_.size());
        next.Seek(s_.Offset());
        return next;
    }

    void ReadBlocks()
    {
        objects_.reserve(header_.numBlocks);
        const bool sized = s_.Version() >= V20_2_0_5;
        for (uint32_t i = 0; i < header_.numBlocks; ++i) {
            std::string typeName;
            if (s_.Version() >= V5_0_0_1) {
                typeName = header_.blockTypes[header_.blockTypeIndex[i]];
            } else {
                s_.SetBlock(i, {});
                s_.SyncSizedString(typeName);
            }
            // The name goes through Printable because errors quote it.
            s_.SetBlock(i, Printable(typeName));
            const size_t start = s_.Offset();
            size_t end = bytes_.size();
            if (sized) {
                const uint32_t size = header_.blockSizes[i];
                // Comparing with the bytes left, not with start + size, cannot overflow: a size of
                // 0xFFFFFFFF at offset 100 of a 1000-byte file fails.
                if (size > bytes_.size() - start)
                    s_.Fail("the block size " + std::to_string(size) + " runs past the end of the file");
                end = start + size;
            }

            // A type the library does not read is kept as bytes where the
            // file gives block sizes; without them the file cannot be read on.
            Ref<NiObject> object;
            const BlockInfo* info = FindBlockType(typeName);
            // A registered type with a create function is parsed. Other types can be skipped only
            // when a size says where they end, so they become opaque blocks; without sizes the
            // next block cannot be found and reading stops.
            if (info != nullptr && info->create != nullptr) {
                object = info->create();
            } else if (sized) {
                object = MakeOpaqueBlock(typeName);
            } else {
                s_.Seek(start);
                s_.Fail("unknown block type '" + Printable(typeName) + "'");
            }

            // The limit keeps the block's Sync from reading past its size; it is lifted again
            // afterwards.
            s_.SetLimit(end);
            s_.SetObject(object.get());
            object->Sync(s_);
            // A sized block must be used up exactly: a 40-byte block whose Sync reads 36 bytes
            // fails with "the block ends after 36 of its 40 bytes".
            if (sized && s_.Offset() != end)
                s_.Fail("the block ends after " + std::to_string(s_.Offset() - start) + " of its "
                        + std::to_string(end - start) + " bytes");
            s_.SetLimit(bytes_.size());
            objects_.push_back(std::move(object));
        }
        // Cleared so that later errors are not blamed on the last block.
        s_.SetBlock(-1, {});
        s_.SetObject(nullptr);
    }

    std::vector<Ref<NiObject>> ReadFooter()
    {
        std::vector<int32_t> indices;
        // A count, then that many block indices, read as signed so that a negative index such as
        // -1 is caught below.
        s_.SyncCounted<uint32_t>(indices, "Roots");
        // The root list must end the file and must name at least one block.
        if (s_.Remaining() != 0)
            s_.Fail(std::to_string(s_.Remaining()) + " bytes follow the end of the file");
        if (indices.empty())
            s_.Fail("the file lists no root");
        std::vector<Ref<NiObject>> roots;
        for (int32_t index : indices) {
            if (index < 0 || static_cast<uint32_t>(index) >= objects_.size())
                s_.Fail("root link " + std::to_string(index) + " is out of range (" + std::to_string(objects_.size())
                        + " blocks)");
            roots.push_back(objects_[index]);
        }
        return roots;
    }

    [[noreturn]] void FailAt(uint32_t block, const std::string& what) const
    {
        // Names the block by index and by its object's type, so it can only be called for a block
        // already in objects_.
        throw NifError(s_.FileName() + ": block " + std::to_string(block) + " (" + objects_[block]->GetTypeName()
                       + "): " + what);
    }

    void CheckLinks()
    {
        // Each pending link must fall inside the block list and point at an object of the type its
        // slot expects; IsDerivedType lets a subclass pass.
        for (const NifStream::PendingLink& link : s_.PendingLinks()) {
            if (link.index < 0 || static_cast<uint32_t>(link.index) >= objects_.size())
                FailAt(link.block, "link " + std::to_string(link.index) + " is out of range ("
                                       + std::to_string(objects_.size()) + " blocks)");
            NiObject& target = *objects_[link.index];
            if (!target.IsDerivedType(*link.expected))
                FailAt(link.block, "links to block " + std::to_string(link.index) + " (" + target.GetTypeName()
                                       + ") where a " + link.expected->Name() + " is expected");
        }
    }

    // Strong links must form no cycle: it would keep its blocks alive forever
    // and make every walk over the tree endless. Nor may they nest deeper
    // than real models ever do: freeing such a chain recurses once per level
    // and would run out of stack.
    void RefuseCycles()
    {
        constexpr uint32_t kMaxDepth = 1000;
        const size_t n = objects_.size();
        // Strong links are packed into an adjacency list in which first[b] to first[b+1] is block
        // b's range in targets. For links 0→1, 0→2 and 1→2 among 3 blocks, the counts become first
        // = {0,2,3,3} and targets = {1,2,2}; weak links are left out.
        std::vector<uint32_t> first(n + 1, 0);
        std::vector<uint32_t> targets;
        for (const NifStream::PendingLink& link : s_.PendingLinks())
            if (!link.weak)
                ++first[link.block + 1];
        for (size_t i = 0; i < n; ++i)
            first[i + 1] += first[i];
        targets.resize(first[n]);
        // fill holds each block's next free slot, starting at the start of its range.
        std::vector<uint32_t> fill(first.begin(), first.end() - 1);
        for (const NifStream::PendingLink& link : s_.PendingLinks())
            if (!link.weak)
                targets[fill[link.block]++] = static_cast<uint32_t>(link.index);

        // An iterative depth-first walk, so a long chain does not use up the stack here. A block
        // is Open while it is on the stack, and reaching an Open block again closes a cycle.
        enum : uint8_t { Unseen, Open, Done };
        std::vector<uint8_t> state(n, Unseen);
        std::vector<uint32_t> depth(n, 1);
        std::vector<std::pair<uint32_t, uint32_t>> stack; // block, next edge
        for (uint32_t start = 0; start < n; ++start) {
            if (state[start] != Unseen)
                continue;
            stack.push_back({start, first[start]});
            state[start] = Open;
            while (!stack.empty()) {
                auto& [block, next] = stack.back();
                // Once all of a block's edges are followed, every target is Done and its depth is
                // final. The block's depth is one more than its deepest target: in the example,
                // block 2 gets 1, block 1 gets 2 and block 0 gets 3.
                if (next == first[block + 1]) {
                    for (uint32_t e = first[block]; e < first[block + 1]; ++e)
                        depth[block] = std::max(depth[block], depth[targets[e]] + 1);
                    if (depth[block] > kMaxDepth)
                        FailAt(block, "its links nest more than " + std::to_string(kMaxDepth) + " blocks deep");
                    state[block] = Done;
                    stack.pop_back();
                    continue;
                }
                // next is advanced before any push_back, because pushing can move the stack and
                // invalidate the block and next references.
                const uint32_t target = targets[next++];
                if (state[target] == Open)
                    FailAt(block, "links to block " + std::to_string(target) + " (" + objects_[target]->GetTypeName()
                                      + "), which leads back to it: link cycle");
                // A Done target is not walked again, so a block shared by several parents is
                // checked once.
                if (state[target] == Unseen) {
                    state[target] = Open;
                    stack.push_back({target, first[target]});
                }
            }
        }
    }

    std::span<const uint8_t> bytes_;
    NifStream s_;
    Header header_;
    std::vector<Ref<NiObject>> objects_;
};

void CheckInfo(const NifInfo& info, const std::string& name)
{
    if (info.version != V4_0_0_2 && !IsSkyrim(info.version, info.userVersion, info.userVersion2))
        throw NifError(name + ": cannot write NIF version " + VersionText(info.version) + " with user version "
                       + std::to_string(info.userVersion) + " and user version 2 " + std::to_string(info.userVersion2)
                       + "; only 4.0.0.2 and 20.2.0.7 with user version 12 and user version 2 83 are written");
    if (info.endian != Endian::Little)
        throw NifError(name + ": big-endian files are not written");
    // 254 characters plus the closing NUL fill the single length byte of SyncExportString.
    for (const std::string* text : {&info.creator, &info.exportInfo1, &info.exportInfo2})
        if (text->size() > 254)
            throw NifError(name + ": the export texts of the header hold at most 254 characters");
}

// Lists the blocks to write, root first, depth first in field order, and the
// strings they use, in order of first use.
class Collector : public CollectVisitor {
public:
    // In Collect mode, the blocks' Sync calls report links through OnLink and strings through
    // OnString instead of moving bytes.
    Collector(const NifInfo& info, const std::string& name)
        : s_(StreamMode::Collect, info.version, info.userVersion, info.userVersion2)
    {
        s_.SetFileName(name);
        s_.SetVisitor(this);
    }

    void Run(const Ref<NiObject>& root)
    {
        // Visit numbers a block when it is first reached, before its children, so the root gets
        // index 0, which Write's footer relies on.
        Visit(*root);
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            // A block is Done once every link its Sync reported has been followed; it stays Open
            // while its descendants are walked.
            if (frame.next == frame.links.size()) {
                state_[frame.object] = Done;
                stack_.pop_back();
                continue;
            }
            NiObject* target = frame.links[frame.next++];
            auto it = state_.find(target);
            // A Done target is already numbered and is not listed twice. An Open one is an
            // ancestor on the current path, so the link closes a cycle.
            if (it == state_.end()) {
                Visit(*target);
            } else if (it->second == Open) {
                // The error is charged to the linking block.
                s_.SetBlock(index_[frame.object], frame.object->GetTypeName());
                s_.Fail("links to block " + std::to_string(index_[target]) + " (" + target->GetTypeName()
                        + "), which leads back to it: link cycle");
            }
        }
    }

    std::vector<Ref<NiObject>> blocks;
    std::unordered_map<const NiObject*, int32_t> index_;
    std::vector<std::string> strings;
    std::unordered_map<std::string, uint32_t> stringIndex;

private:
    enum State : uint8_t { Open, Done };
    struct Frame {
        NiObject* object;
        std::vector<NiObject*> links;
        size_t next = 0;
    };

    // Repeats are kept here; the state map screens them when the links are followed.
    void OnLink(NiObject& target) override { links_.push_back(&target); }

    void OnString(const std::string& text) override
    {
        // emplace leaves an existing entry alone, so each distinct string is stored once, at the
        // index of its first use.
        if (stringIndex.emplace(text, static_cast<uint32_t>(strings.size())).second)
            strings.push_back(text);
    }

    void Visit(NiObject& object)
    {
        const int32_t index = static_cast<int32_t>(blocks.size());
        s_.SetBlock(index, object.GetTypeName());
        // Opaque blocks hold bytes of a type the library does not parse, so they are refused
        // before they are numbered.
        if (AsOpaque(object) != nullptr)
            s_.Fail("blocks of this type are only read, never written");
        blocks.push_back(Ref<NiObject>(object.shared_from_this()));
        index_[&object] = index;
        state_[&object] = Open;
        // links_ is cleared before Sync and copied into the frame after it, so each frame holds
        // only its own block's links, in field order.
        links_.clear();
        object.Sync(s_);
        stack_.push_back({&object, links_, 0});
    }

    NifStream s_;
    std::vector<NiObject*> links_;
    std::vector<Frame> stack_;
    std::unordered_map<const NiObject*, State> state_;
};

std::vector<uint8_t> Write(const Ref<NiObject>& root, const NifInfo& info, const std::string& name)
{
    // The version and the header texts are checked before anything is walked.
    CheckInfo(info, name);
    if (!root)
        throw NifError(name + ": there is no root to write");

    Collector collector(info, name);
    collector.Run(root);

    const bool skyrim = info.version == V20_2_0_7;
    NifStream s(StreamMode::Write, info.version, info.userVersion, info.userVersion2);
    s.SetFileName(name);
    // The write stream turns each linked object into the index Collector gave it, and each string
    // into its index in the table.
    s.SetBlockIndex(&collector.index_);
    s.SetStringIndex(&collector.stringIndex);

    // Blocks first: their sizes go into the header.
    std::vector<uint8_t> body;
    std::vector<uint32_t> sizes;
    std::vector<std::string> typeNames;
    std::unordered_map<std::string, uint16_t> typeIndex;
    std::vector<uint16_t> blockTypes;
    s.SetOutput(&body);
    for (size_t i = 0; i < collector.blocks.size(); ++i) {
        NiObject& object = *collector.blocks[i];
        s.SetBlock(static_cast<int64_t>(i), object.GetTypeName());
        // A type the file version lacks is written as the stored type StoredType picks; when there
        // is none, the block cannot be written.
        const Type* stored = StoredType(object.GetType(), s);
        if (stored == nullptr)
            s.Fail(VersionText(info.version)
                   + " files have neither this block type nor an ancestor of it to store it as");
        std::string typeName = stored->Name();
        const size_t start = body.size();
        if (skyrim) {
            auto [it, added] = typeIndex.emplace(typeName, static_cast<uint16_t>(typeNames.size()));
            if (added) {
                // Distinct types are capped at 0x7FFF, so adding the 0x8000th fails.
                if (typeNames.size() == 0x7FFF)
                    s.Fail("too many block types");
                typeNames.push_back(typeName);
            }
            blockTypes.push_back(it->second);
        } else {
            s.SyncSizedString(typeName);
        }
        s.SetObject(&object);
        // WriteStoredFields appends the block to body and fails when the object has fields that
        // its stored type lacks.
        WriteStoredFields(object, *stored, s, body);
        // The header's 32-bit size field cannot describe a larger block.
        if (body.size() - start > 0xFFFFFFFFu)
            s.Fail("the block is too large");
        sizes.push_back(static_cast<uint32_t>(body.size() - start));
    }
    s.SetBlock(-1, {});
    s.SetObject(nullptr);

    // The header comes first in the file but depends on the blocks, so it is written into a fresh
    // buffer and the body is appended after it.
    Header header;
    header.info = info;
    header.numBlocks = s.CountOf<uint32_t>(collector.blocks, "the block list");
    header.blockTypes = std::move(typeNames);
    header.blockTypeIndex = std::move(blockTypes);
    header.blockSizes = std::move(sizes);
    header.strings = std::move(collector.strings);
    std::vector<uint8_t> out;
    out.reserve(body.size() + 1024);
    s.SetOutput(&out);
    header.Sync(s);
    out.insert(out.end(), body.begin(), body.end());
    // The footer lists one root, block 0: the root Collector visited first.
    uint32_t numRoots = 1;
    int32_t rootIndex = 0;
    s.Sync(numRoots);
    s.Sync(rootIndex);
    return out;
}

} // namespace

NifInfo SkyrimInfo()
{
    NifInfo info;
    info.version = V20_2_0_7;
    info.userVersion = USER_SKYRIM;
    info.userVersion2 = BS_SKYRIM;
    return info;
}

NifInfo MorrowindInfo()
{
    return NifInfo{};
}

std::vector<Ref<NiObject>> ReadNifList(std::span<const uint8_t> bytes, const std::string& nameForErrors, NifInfo* info)
{
    // The name is used only in error messages.
    return Reader(bytes, nameForErrors).Run(info);
}

Ref<NiObject> ReadNifTree(std::span<const uint8_t> bytes, const std::string& nameForErrors, NifInfo* info)
{
    // ReadFooter refuses an empty root list, so front() always exists; any further roots are
    // dropped.
    return ReadNifList(bytes, nameForErrors, info).front();
}

std::vector<Ref<NiObject>> ReadNifList(const std::string& path, NifInfo* info)
{
    // The bytes stay alive for the whole read, since Reader only holds a span of them.
    const std::vector<uint8_t> bytes = detail::ReadWholeFile(path);
    return ReadNifList(std::span<const uint8_t>(bytes), path, info);
}

Ref<NiObject> ReadNifTree(const std::string& path, NifInfo* info)
{
    return ReadNifList(path, info).front();
}

std::vector<uint8_t> WriteNifTree(const Ref<NiObject>& root, const NifInfo& info)
{
    // With no path, errors name the data "<memory>".
    return Write(root, info, "<memory>");
}

void WriteNifTree(const std::string& path, const Ref<NiObject>& root, const NifInfo& info)
{
    // Write runs to the end before the file is touched, so an encoding error leaves the file
    // unchanged.
    detail::WriteWholeFile(path, Write(root, info, path));
}

std::vector<Ref<NiObject>> CollectBlocks(const Ref<NiObject>& root, const NifInfo& info)
{
    // The info is checked even for a null root, which yields no blocks.
    CheckInfo(info, "<memory>");
    if (!root)
        return {};
    Collector collector(info, "<memory>");
    collector.Run(root);
    return collector.blocks;
}

} // namespace nif
