/*
 * Reads and writes the scene-graph base objects: named objects with extra data and controllers,
 * transformed objects with properties and bounds, nodes with children, and collision objects. Sync
 * walks the class chain in order, from NiObjectNET to NiAVObject to NiNode. Nodes and children
 * share state: each child holds a weak parent link that AddChild and AfterRead set, and that
 * RemoveChild and ClearChildren reset. A collision object points back at its target through
 * SetCollisionObject.
 */
#include <algorithm>

#include "nif/Controllers.h"
#include "nif/ExtraData.h"
#include "nif/Geometry.h"
#include "nif/NifStream.h"
#include "nif/Properties.h"
#include "nif/Registry.h"
#include "nif/Scene.h"
#include "nif/TypeVersions.h"

namespace nif {

NIF_DEFINE_TYPE(NiObjectNET, NiObject)
NIF_DEFINE_TYPE(NiAVObject, NiObjectNET)
NIF_DEFINE_BLOCK(NiNode, NiAVObject)
NIF_DEFINE_BLOCK(BSFadeNode, NiNode)
NIF_DEFINE_BLOCK(RootCollisionNode, NiNode)
NIF_DEFINE_TYPE(NiDynamicEffect, NiAVObject)
NIF_DEFINE_BLOCK(NiCollisionObject, NiObject)

// ---- NiObjectNET -----------------------------------------------------------

void NiObjectNET::Sync(NifStream& s)
{
    NiObject::Sync(s);
    SyncBeforeName(s);
    s.SyncString(name_);
    if (s.Version() >= V3_0 && s.Version() <= V4_2_2_0)
        s.Sync(extraData_);
    if (s.Version() >= V10_0_1_0)
        s.SyncCounted<uint32_t>(extraDataList_, "Extra Data List");
    if (s.Version() >= V3_0)
        s.Sync(controller_);
}

void NiObjectNET::ReformatExtraData(uint32_t targetVersion)
{
    if (targetVersion < V10_0_1_0)
        return;
    Ref<NiExtraData> next = std::move(extraData_);
    extraData_ = nullptr;
    while (next) {
        Ref<NiExtraData> current = std::move(next);
        // The next link is taken before it is cleared, so the walk can continue after each entry
        // is unlinked.
        next = current->GetNextExtraData();
        current->SetNextExtraData(nullptr);
        extraDataList_.push_back(std::move(current));
    }
}

// ---- NiAVObject ------------------------------------------------------------

void NiBound::Sync(NifStream& s)
{
    s.Sync(center);
    s.Sync(radius);
}

void BoundingVolume::Sync(NifStream& s, int depth)
{
    // Each nested union costs a few bytes of file but a stack frame here.
    constexpr int kMaxDepth = 64;
    s.Sync(collisionType);
    switch (collisionType) {
    case SPHERE_BV:
        sphere.Sync(s);
        break;
    case BOX_BV:
        s.Sync(box.center);
        for (Vector3& axis : box.axis)
            s.Sync(axis);
        s.Sync(box.extent);
        break;
    case CAPSULE_BV:
        s.Sync(capsule.center);
        s.Sync(capsule.origin);
        s.Sync(capsule.extent);
        s.Sync(capsule.radius);
        break;
    case UNION_BV: {
        // The depth is checked before any count is read, so a deeply nested union fails before it
        // allocates its children.
        if (depth >= kMaxDepth)
            s.Fail("bounding volumes are nested more than " + std::to_string(kMaxDepth) + " deep");
        uint32_t count = s.CountOf<uint32_t>(unionBV, "Bounding Volumes");
        s.Sync(count);
        s.SyncArray(unionBV, count, kMinFileSize, "Bounding Volumes",
                    [depth](NifStream& st, BoundingVolume& bv) { bv.Sync(st, depth + 1); });
        break;
    }
    case HALFSPACE_BV:
        s.Sync(halfSpace.normal);
        s.Sync(halfSpace.constant);
        s.Sync(halfSpace.center);
        break;
    // An unknown collision type syncs nothing beyond the type itself.
    default:
        break;
    }
}

void NiAVObject::Sync(NifStream& s)
{
    NiObjectNET::Sync(s);
    // Bethesda versions after FO3_26 store 32-bit flags. Other files from 3.0 store 16 bits, so
    // writing keeps only the low half and reading widens the value.
    if (s.BSVersion() > BS_FO3_26) {
        s.Sync(flags);
    } else if (s.Version() >= V3_0) {
        uint16_t shortFlags = static_cast<uint16_t>(flags);
        s.Sync(shortFlags);
        if (s.IsReading())
            flags = shortFlags;
    }
    s.Sync(translation);
    s.Sync(rotation);
    s.Sync(scale);
    if (s.Version() <= V4_2_2_0)
        s.Sync(velocity);
    // The property list is stored only up to FO3.
    if (s.BSVersion() <= BS_FO3)
        s.SyncCounted<uint32_t>(properties_, "Properties");
    if (s.Version() >= V3_0 && s.Version() <= V4_2_2_0) {
        s.SyncBool(hasBoundingVolume);
        if (hasBoundingVolume)
            boundingVolume.Sync(s);
    }
    if (s.Version() >= V10_0_1_0)
        s.Sync(collisionObject_);
}

void NiAVObject::RemoveProperty(const Ref<NiProperty>& property)
{
    // std::erase removes every equal entry, duplicates included.
    std::erase(properties_, property);
}

Ref<NiProperty> NiAVObject::GetPropertyByType(const Type& type) const
{
    // Returns the first property whose type is or derives from the given type. Empty entries are
    // skipped, and it returns nullptr when none match.
    for (const Ref<NiProperty>& property : properties_)
        if (property && property->IsDerivedType(type))
            return property;
    return nullptr;
}

void NiAVObject::SetCollisionObject(Ref<NiCollisionObject> collision)
{
    // The old object's target is cleared only when a different object replaces it, so setting the
    // same object again keeps its target.
    if (collisionObject_ && collisionObject_ != collision)
        collisionObject_->ClearTarget();
    collisionObject_ = std::move(collision);
    if (collisionObject_) {
        // weak_from_this().lock() yields an empty pointer when this object is not owned by a
        // shared_ptr.
        auto self = std::static_pointer_cast<NiAVObject>(weak_from_this().lock());
        collisionObject_->SetTarget(Ref<NiAVObject>(self));
    }
}

// ---- NiNode ----------------------------------------------------------------

void NiNode::Sync(NifStream& s)
{
    NiAVObject::Sync(s);
    s.SyncCounted<uint32_t>(children_, "Children");
    if (s.BSVersion() < BS_FO4)
        s.SyncCounted<uint32_t>(effects_, "Effects");
}

void NiNode::AfterRead()
{
    // Children read as links get their parent links here, after reading. shared_from_this requires
    // this node to be owned by a shared_ptr.
    const Weak<NiNode> self(Ref<NiNode>(std::static_pointer_cast<NiNode>(shared_from_this())));
    for (const Ref<NiAVObject>& child : children_)
        if (child)
            child->parent_ = self;
}

void NiNode::AddChild(Ref<NiAVObject> child)
{
    if (!child)
        throw NifError("cannot add an empty child to node '" + GetName() + "'");
    if (child->GetParent())
        throw NifError("cannot add " + child->GetTypeName() + " '" + child->GetName() + "' to node '" + GetName()
                       + "': it already has a parent");
    child->parent_ = Ref<NiNode>(std::static_pointer_cast<NiNode>(weak_from_this().lock()));
    // Geometry derived from NiTriBasedGeom goes to the front. Adding triangle geometry T to a node
    // holding [A, B] gives [T, A, B].
    if (child->IsDerivedType(NiTriBasedGeom::TYPE))
        children_.insert(children_.begin(), std::move(child));
    else
        children_.push_back(std::move(child));
}

void NiNode::ClearChildren()
{
    // Each child's parent link is reset before the list is emptied.
    for (const Ref<NiAVObject>& child : children_)
        if (child)
            child->parent_.Reset();
    children_.clear();
}

void NiNode::RemoveChild(const Ref<NiAVObject>& child)
{
    if (child)
        child->parent_.Reset();
    std::erase(children_, child);
}

// ---- RootCollisionNode -----------------------------------------------------

void RootCollisionNode::Sync(NifStream& s)
{
    // Reading, or writing where the stored type is this type, syncs the node unchanged. Otherwise
    // the node is written as a plain node with the hidden flag added.
    if (!s.IsWriting() || StoredType(TYPE, s) == &TYPE) {
        NiNode::Sync(s);
        return;
    }
    // Written as a plain node: hidden, and the object's flags as they were.
    const uint32_t own = flags;
    flags = own | kHiddenFlag;
    // The flags are restored whether the write succeeds or throws.
    try {
        NiNode::Sync(s);
    } catch (...) {
        flags = own;
        throw;
    }
    flags = own;
}

// ---- NiDynamicEffect -------------------------------------------------------

void NiDynamicEffect::Sync(NifStream& s)
{
    NiAVObject::Sync(s);
    if (s.Version() >= V10_1_0_106 && s.BSVersion() < BS_FO4)
        s.SyncBool(switchState);
    if (s.Version() >= V4_0_0_0 && s.Version() <= V4_0_0_2)
        s.SyncCounted<uint32_t>(affectedNodePointers, "Affected Node Pointers");
    if (s.Version() >= V10_1_0_0 && s.BSVersion() < BS_FO4)
        s.SyncCounted<uint32_t>(affectedNodes, "Affected Nodes");
}

// ---- NiCollisionObject -----------------------------------------------------

void NiCollisionObject::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(target_);
}

} // namespace nif
