#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "nif/NiObject.h"

namespace nif {

class NifStream;

// True when files of this version (with this user version and user version
// 2) can hold blocks of the type, as nif.xml says. Types that nif.xml does not
// describe are NetImmerse 4's own: files up to 4.0.0.2 hold them.
bool VersionHasType(std::string_view typeName, uint32_t version, uint32_t userVersion, uint32_t bsVersion);

// The type that a file of the stream's version stores a block of `type` as:
// the type itself when the version has it, or when every file version that
// has it is newer than the stream's; otherwise its nearest ancestor that the
// version has and that is not abstract, or nullptr when it has none. A type
// that only other games of the same file version have (other user version or
// user version 2) is not newer.
const Type* StoredType(const Type& type, const NifStream& s);

// Moves the fields of `object` with the stream, which writes to `out`. When
// `stored` is an ancestor of its type, also checks that they take the room of
// that type's fields, and fails when they do not: a block stored as an
// ancestor must not carry fields that the ancestor lacks.
void WriteStoredFields(NiObject& object, const Type& stored, NifStream& s, std::vector<uint8_t>& out);

} // namespace nif
