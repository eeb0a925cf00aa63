#pragma once

#include <string_view>
#include <vector>

#include "nif/NiObject.h"
#include "nif/OpaqueBlock.h"

namespace nif {

// One registered block class: its type, how to make an empty one (none for
// an abstract class), how to make an opaque block of a type derived from it
// that the library does not read, and how to move the fields of this class
// alone (a derived class's own left out) of an object of it.
struct BlockInfo {
    const Type* type;
    Ref<NiObject> (*create)();
    Ref<NiObject> (*createOpaque)(const Type* type);
    void (*syncAsThis)(NiObject& object, NifStream& s);
};

// The block class of a type name, or nullptr when the library has none.
const BlockInfo* FindBlockType(std::string_view typeName);
// An opaque block for a type name the library does not read: of the class of
// its nearest known ancestor, with the type's name and ancestry.
Ref<NiObject> MakeOpaqueBlock(std::string_view typeName);
// Every registered block class.
const std::vector<const BlockInfo*>& RegisteredBlockTypes();

} // namespace nif

// In a block family's .cpp, inside `namespace nif`:
//   NIF_DEFINE_TYPE(NiAVObject, NiObjectNET)   an abstract class (no factory)
//   NIF_DEFINE_BLOCK(NiNode, NiAVObject)       a class the reader can create
//   NIF_DEFINE_BLOCK_NAMED(BSConnectPointParents, "BSConnectPoint::Parents", NiExtraData)
// and, for abstract and concrete classes alike, one line `NIF_BLOCK(Class)`
// in nif/src/BlockList.inc.
#define NIF_DEFINE_CLASS_INFO_(Class, Create)                                                          \
    namespace detail {                                                                                 \
    const BlockInfo& BlockInfo_##Class();                                                              \
    const BlockInfo& BlockInfo_##Class()                                                               \
    {                                                                                                  \
        static const BlockInfo info{                                                                   \
            &Class::TYPE, Create,                                                                      \
            [](const Type* type) -> Ref<NiObject> { return Make<Opaque<Class>>(type); },               \
            [](NiObject& object, NifStream& s) { static_cast<Class&>(object).Class::Sync(s); }};       \
        return info;                                                                                   \
    }                                                                                                  \
    }

#define NIF_DEFINE_TYPE(Class, Parent)                                                                 \
    const Type Class::TYPE{#Class, &Parent::TYPE};                                                     \
    NIF_DEFINE_CLASS_INFO_(Class, nullptr)

#define NIF_DEFINE_BLOCK_NAMED(Class, Name, Parent)                                                    \
    const Type Class::TYPE{Name, &Parent::TYPE};                                                       \
    NIF_DEFINE_CLASS_INFO_(Class, []() -> Ref<NiObject> { return Make<Class>(); })

#define NIF_DEFINE_BLOCK(Class, Parent) NIF_DEFINE_BLOCK_NAMED(Class, #Class, Parent)
