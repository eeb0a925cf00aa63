/*
 * Decides which block types a file version can store, using rows from TypeVersions.inc. Each row
 * gives an inclusive version range and, optionally, exact (version, user version, BS version)
 * matches. StoredType picks the class a block is written as: its own when the version has it,
 * otherwise the nearest non-abstract ancestor the version has. WriteStoredFields then checks that
 * writing as that ancestor loses no fields by comparing byte counts.
 */
#include "nif/TypeVersions.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>

#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/Version.h"

namespace nif {

namespace {

// Wildcard in a match row: any user version or BS version fits.
constexpr uint32_t kAny = 0xFFFFFFFF;

struct VersionMatch {
    uint32_t version;
    uint32_t userVersion;
    uint32_t bsVersion;
};

struct TypeVersions {
    const char* name;
    bool abstract;
    uint32_t since;
    uint32_t until;
    std::span<const VersionMatch> versions;
};

#include "TypeVersions.inc"

// NetImmerse 4's own types, which nif.xml does not describe.
constexpr TypeVersions kNetImmerse4Type{"", false, 0, V4_0_0_2, {}};

const TypeVersions& Find(std::string_view name)
{
    static const std::unordered_map<std::string_view, const TypeVersions*> byName = [] {
        std::unordered_map<std::string_view, const TypeVersions*> map;
        for (const TypeVersions& row : kTypeVersions)
            map.emplace(row.name, &row);
        return map;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? kNetImmerse4Type : *it->second;
}

// An empty match list accepts every version in the range; otherwise the file version must match
// exactly, with kAny matching any user or BS version.
bool Has(const TypeVersions& row, uint32_t version, uint32_t userVersion, uint32_t bsVersion)
{
    if (version < row.since || version > row.until)
        return false;
    if (row.versions.empty())
        return true;
    return std::any_of(row.versions.begin(), row.versions.end(), [&](const VersionMatch& m) {
        return m.version == version && (m.userVersion == kAny || m.userVersion == userVersion)
               && (m.bsVersion == kAny || m.bsVersion == bsVersion);
    });
}

// The oldest file version that has the type (kAny when none has).
uint32_t Oldest(const TypeVersions& row)
{
    // Without match rows the range start is the oldest version; otherwise only matches inside the
    // range count.
    if (row.versions.empty())
        return row.since;
    uint32_t oldest = kAny;
    for (const VersionMatch& m : row.versions) {
        if (m.version >= row.since && m.version <= row.until)
            oldest = std::min(oldest, m.version);
    }
    return oldest;
}

} // namespace

bool VersionHasType(std::string_view typeName, uint32_t version, uint32_t userVersion, uint32_t bsVersion)
{
    return Has(Find(typeName), version, userVersion, bsVersion);
}

const Type* StoredType(const Type& type, const NifStream& s)
{
    const TypeVersions& own = Find(type.Name());
    // Other user versions of the same file version are other games, not newer versions.
    if (Has(own, s.Version(), s.UserVersion(), s.BSVersion()) || Oldest(own) > s.Version())
        return &type;
    for (const Type* t = type.Parent(); t != nullptr; t = t->Parent()) {
        const TypeVersions& row = Find(t->Name());
        if (!row.abstract && Has(row, s.Version(), s.UserVersion(), s.BSVersion()))
            return t;
    }
    // Null when neither the type nor any non-abstract ancestor fits this version.
    return nullptr;
}

// Writes the whole object first. If it must be stored as an ancestor, that ancestor's fields alone
// are written again to a scratch buffer; any size difference means the object has fields the
// ancestor cannot hold, so the write fails. It also fails when the ancestor has no registered
// info.
void WriteStoredFields(NiObject& object, const Type& stored, NifStream& s, std::vector<uint8_t>& out)
{
    const size_t start = out.size();
    object.Sync(s);
    if (&stored == &object.GetType())
        return;
    const BlockInfo* info = FindBlockType(stored.Name());
    std::vector<uint8_t> asStored;
    if (info != nullptr) {
        s.SetOutput(&asStored);
        info->syncAsThis(object, s);
        s.SetOutput(&out);
    }
    if (info == nullptr || asStored.size() != out.size() - start)
        s.Fail(std::string("files of this version store it as ") + stored.Name() + ", which lacks some of its fields");
}

} // namespace nif
