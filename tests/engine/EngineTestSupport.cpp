/*
 * Helpers for the engine tests. One reads a file's root as a node, and another rebuilds a
 * Morrowind tree with one node's child list rewritten by patching the written bytes. The other two
 * turn children and captured log lines into plain string lists.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace enginetest {

nif::Ref<nif::NiNode> ReadNode(const std::string& path, nif::NifInfo* info)
{
    return nif::DynamicCast<nif::NiNode>(nif::ReadNifTree(path, info));
}

nif::Ref<nif::NiNode> WithChildList(const nif::Ref<nif::NiNode>& root, const nif::Ref<nif::NiNode>& parent,
                                    const std::vector<nif::Ref<nif::NiAVObject>>& children)
{
    // The blocks are collected in the same order the writer uses, so a block's position here is
    // the index its links are written with.
    const nif::NifInfo info = nif::MorrowindInfo();
    const std::vector<nif::Ref<nif::NiObject>> blocks = nif::CollectBlocks(root, info);
    // Maps a child to its block index and throws when the object is not part of the tree.
    auto indexOf = [&](const nif::Ref<nif::NiAVObject>& object) {
        for (size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i] == object)
                return static_cast<uint32_t>(i);
        throw std::logic_error("object not in the tree");
    };
    const std::vector<nif::Ref<nif::NiAVObject>> current = parent->GetChildren();
    // Only the link entries are overwritten in place, so the list must keep its byte length.
    if (current.size() != children.size())
        throw std::logic_error("the child count must stay");
    // Both lists start with the child count and are followed by the indices. For two children at
    // blocks 3 and 5, before is {2, 3, 5}, a pattern of 12 bytes.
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
    // A second search starting one byte after the first match makes sure the pattern occurs only
    // once, so the patch cannot land on another list.
    if (at == bytes.end() || std::search(at + 1, bytes.end(), pattern, pattern + size) != bytes.end())
        throw std::logic_error("child list not found once");
    std::memcpy(&*at, after.data(), size);
    // The patched bytes are read back from memory; the name given is only a label for the read.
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

}  // namespace enginetest
