/*
 * Builds the table of block types. BlockList.inc expands NIF_BLOCK into one BlockInfo accessor per
 * class; RegisteredBlockTypes lists them after NiObject, and FindBlockType looks them up by type
 * name. A name not in that table gets a Type created at run time by MakeOpaqueBlock. Its parent
 * chain follows TypeTree.inc up to a registered class, whose opaque factory then builds the block.
 * The lookup maps are function-local statics built on first use.
 */
#include "nif/Registry.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "nif/NifStream.h"

namespace nif {

const Type NiObject::TYPE{"NiObject", nullptr};

void NiObject::Sync(NifStream&) {}

namespace detail {

const BlockInfo& BlockInfo_NiObject()
{
    // The lambdas build an Opaque NiObject for a given run-time type and sync only NiObject's own
    // fields through a qualified, non-virtual call.
    static const BlockInfo info{&NiObject::TYPE, nullptr,
                                [](const Type* type) -> Ref<NiObject> { return Make<Opaque<NiObject>>(type); },
                                [](NiObject& object, NifStream& s) { object.NiObject::Sync(s); }};
    return info;
}

// Declares one accessor per class listed in BlockList.inc; the same list is expanded again below
// to fill the registry.
#define NIF_BLOCK(Class) const BlockInfo& BlockInfo_##Class();
#include "BlockList.inc"
#undef NIF_BLOCK

} // namespace detail

const std::vector<const BlockInfo*>& RegisteredBlockTypes()
{
    static const std::vector<const BlockInfo*> all = {
        &detail::BlockInfo_NiObject(),
#define NIF_BLOCK(Class) &detail::BlockInfo_##Class(),
#include "BlockList.inc"
#undef NIF_BLOCK
    };
    return all;
}

const BlockInfo* FindBlockType(std::string_view typeName)
{
    // Keys are views of the registered type names; emplace keeps the first entry if two share a
    // name.
    static const std::unordered_map<std::string_view, const BlockInfo*> byName = [] {
        std::unordered_map<std::string_view, const BlockInfo*> map;
        for (const BlockInfo* info : RegisteredBlockTypes())
            map.emplace(info->type->Name(), info);
        return map;
    }();
    auto it = byName.find(typeName);
    return it == byName.end() ? nullptr : it->second;
}

namespace {

struct TypeTreeRow {
    const char* name;
    const char* parent;
};

constexpr TypeTreeRow kTypeTree[] = {
#include "TypeTree.inc"
};

// Names missing from the tree default to "NiObject" as their parent.
const char* ParentInTree(std::string_view name)
{
    static const std::unordered_map<std::string_view, const char*> parents = [] {
        std::unordered_map<std::string_view, const char*> map;
        for (const TypeTreeRow& row : kTypeTree)
            map.emplace(row.name, row.parent);
        return map;
    }();
    auto it = parents.find(name);
    return it == parents.end() ? "NiObject" : it->second;
}

// Types made at run time for block types the library does not read.
class OpaqueTypes {
public:
    // The type of `name` and the known class it derives from.
    const Type* Get(const std::string& name, const BlockInfo** known)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return GetLocked(name, known, 0);
    }

private:
    struct Entry {
        std::string name;
        const BlockInfo* known;
        Type type;
        // name is declared before type, so it is built first and type can point at its characters.
        Entry(std::string n, const BlockInfo* k, const Type* parent)
            : name(std::move(n)), known(k), type(name.c_str(), parent) {}
    };

    // Resolves the parent before creating this entry, so *known ends up as the nearest registered
    // ancestor's info. For an unknown X whose tree parent Y is registered, X's Type gets Y's Type
    // as parent and *known becomes Y's info.
    const Type* GetLocked(const std::string& name, const BlockInfo** known, int depth)
    {
        if (const BlockInfo* info = FindBlockType(name)) {
            *known = info;
            return info->type;
        }
        if (auto it = made_.find(name); it != made_.end()) {
            *known = it->second->known;
            return &it->second->type;
        }
        // Past 64 levels the chain is cut at NiObject, which stops cycles in the tree from
        // recursing forever.
        const std::string parent = depth < 64 ? ParentInTree(name) : "NiObject";
        const Type* parentType = GetLocked(parent.empty() ? "NiObject" : parent, known, depth + 1);
        entries_.emplace_back(name, *known, parentType);
        Entry& entry = entries_.back();
        made_.emplace(entry.name, &entry);
        return &entry.type;
    }

    std::mutex mutex_;
    // A deque never moves its elements on emplace_back, so the Entry pointers in made_ and the
    // name pointers inside each Type stay valid.
    std::deque<Entry> entries_;
    std::unordered_map<std::string, Entry*> made_;
};

} // namespace

Ref<NiObject> MakeOpaqueBlock(std::string_view typeName)
{
    static OpaqueTypes types;
    const BlockInfo* known = nullptr;
    const Type* type = types.Get(std::string(typeName), &known);
    // known is never null here, since every chain ends at NiObject, which is registered.
    return known->createOpaque(type);
}

} // namespace nif
