#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/Types.h"

namespace nif {

class NiExtraData;
class NiTimeController;
class NiProperty;
class NiCollisionObject;
class NiNode;
class NiDynamicEffect;

// Base of blocks with a name, extra data and controllers.
class NiObjectNET : public NiObject {
    NIF_DECLARE_TYPE(NiObjectNET)
public:
    void Sync(NifStream& s) override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // `Controller`: the first controller of the chain.
    Ref<NiTimeController> GetController() const { return controller_; }
    void SetController(Ref<NiTimeController> controller) { controller_ = std::move(controller); }

    // `Extra Data List` (10.0.1.0 and later), copied.
    std::vector<Ref<NiExtraData>> GetExtraDataList() const { return extraDataList_; }
    void SetExtraDataList(std::vector<Ref<NiExtraData>> list) { extraDataList_ = std::move(list); }
    void AddExtraData(Ref<NiExtraData> extra) { extraDataList_.push_back(std::move(extra)); }
    void ClearExtraDataList() { extraDataList_.clear(); }

    // `Extra Data`: head of the chain that files up to 4.2.2.0 store.
    Ref<NiExtraData> GetExtraData() const { return extraData_; }
    void SetExtraData(Ref<NiExtraData> head) { extraData_ = std::move(head); }

    // For a target of 10.0.1.0 or later: appends each block of the chain to
    // the end of `Extra Data List`, clearing its `Next Extra Data`, then
    // clears `Extra Data`. For older targets nothing changes.
    void ReformatExtraData(uint32_t targetVersion);

protected:
    // Fields a subclass stores before `Name` (the Skyrim shader type).
    virtual void SyncBeforeName(NifStream&) {}

private:
    std::string name_;
    Ref<NiExtraData> extraData_;
    std::vector<Ref<NiExtraData>> extraDataList_;
    Ref<NiTimeController> controller_;
};

// `NiBound`: a sphere.
struct NiBound {
    Vector3 center;
    float radius = 0;
    void Sync(NifStream& s);
};

// `BoundingVolume` of the files up to 4.2.2.0; a union nests further volumes.
struct BoundingVolume {
    enum : uint32_t { BASE_BV = 0xFFFFFFFF, SPHERE_BV = 0, BOX_BV = 1, CAPSULE_BV = 2, UNION_BV = 4, HALFSPACE_BV = 5 };
    static constexpr size_t kMinFileSize = 4;

    uint32_t collisionType = SPHERE_BV;
    NiBound sphere;
    struct {
        Vector3 center;
        Vector3 axis[3];
        Vector3 extent;
    } box;
    struct {
        Vector3 center;
        Vector3 origin;
        float extent = 0;
        float radius = 0;
    } capsule;
    std::vector<BoundingVolume> unionBV;
    struct {
        Vector3 normal;
        float constant = 0;
        Vector3 center;
    } halfSpace;

    void Sync(NifStream& s, int depth = 0);
};

// Base of every scene-graph object.
class NiAVObject : public NiObjectNET {
    NIF_DECLARE_TYPE(NiAVObject)
public:
    void Sync(NifStream& s) override;

    // `Flags`: 16 bits in older files, 32 bits in Skyrim.
    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t value) { flags = value; }

    // `Properties` (files up to Fallout 3), copied.
    std::vector<Ref<NiProperty>> GetProperties() const { return properties_; }
    void SetProperties(std::vector<Ref<NiProperty>> list) { properties_ = std::move(list); }
    void AddProperty(Ref<NiProperty> property) { properties_.push_back(std::move(property)); }
    // Removes every entry that is this object.
    void RemoveProperty(const Ref<NiProperty>& property);
    void ClearProperties() { properties_.clear(); }
    // First non-empty entry of that type or a type derived from it.
    Ref<NiProperty> GetPropertyByType(const Type& type) const;
    template <class T>
    Ref<T> GetPropertyByType() const { return DynamicCast<T>(GetPropertyByType(T::TYPE)); }

    Ref<NiCollisionObject> GetCollisionObject() const { return collisionObject_; }
    // Sets the collision object and its `Target`; the previous one loses its
    // `Target` link back to this object.
    void SetCollisionObject(Ref<NiCollisionObject> collision);

    // The node whose `Children` hold this object (weak).
    Ref<NiNode> GetParent() const { return parent_.Lock(); }

    // Plain fields.
    uint32_t flags = 0xE;
    Vector3 translation;
    Matrix33 rotation;
    float scale = 1.0f;
    Vector3 velocity;                     // up to 4.2.2.0
    bool hasBoundingVolume = false;       // up to 4.2.2.0
    BoundingVolume boundingVolume;

private:
    friend class NiNode;
    std::vector<Ref<NiProperty>> properties_;
    Ref<NiCollisionObject> collisionObject_;
    Weak<NiNode> parent_;
};

// Groups child objects.
class NiNode : public NiAVObject {
    NIF_DECLARE_TYPE(NiNode)
public:
    void Sync(NifStream& s) override;
    void AfterRead() override;

    // `Children`, copied, in order.
    std::vector<Ref<NiAVObject>> GetChildren() const { return children_; }
    // Throws NifError when the child already has a parent. Sets the child's
    // parent; a child derived from NiTriBasedGeom goes to the front of
    // `Children`, any other child to the end.
    void AddChild(Ref<NiAVObject> child);
    // Clears every child's parent link, then empties `Children`.
    void ClearChildren();
    // Removes every entry that is this child and clears its parent link.
    void RemoveChild(const Ref<NiAVObject>& child);

    // `Effects` (files before Fallout 4), copied.
    std::vector<Ref<NiDynamicEffect>> GetEffects() const { return effects_; }
    void SetEffects(std::vector<Ref<NiDynamicEffect>> effects) { effects_ = std::move(effects); }

private:
    std::vector<Ref<NiAVObject>> children_;
    std::vector<Ref<NiDynamicEffect>> effects_;
};

// Bethesda fade node; the root of Skyrim models.
class BSFadeNode : public NiNode {
    NIF_DECLARE_TYPE(BSFadeNode)
public:
    BSFadeNode() { flags = 0x8000E; }
};

// Morrowind node that holds the collision mesh. Later versions store it as a
// plain NiNode with the hidden bit of `Flags` set, since collision geometry is
// never drawn; the object keeps its own flags.
class RootCollisionNode : public NiNode {
    NIF_DECLARE_TYPE(RootCollisionNode)
public:
    static constexpr uint32_t kHiddenFlag = 0x1;
    void Sync(NifStream& s) override;
};

// Base of lights and texture effects.
class NiDynamicEffect : public NiAVObject {
    NIF_DECLARE_TYPE(NiDynamicEffect)
public:
    void Sync(NifStream& s) override;

    bool switchState = true;                        // 10.1.0.106 and later
    std::vector<uint32_t> affectedNodePointers;     // 4.0.0.0 to 4.0.0.2: run-time addresses
    std::vector<Weak<NiNode>> affectedNodes;        // 10.1.0.0 and later
};

// Collision of a scene object; `Target` links back to that object (weak).
class NiCollisionObject : public NiObject {
    NIF_DECLARE_TYPE(NiCollisionObject)
public:
    void Sync(NifStream& s) override;

    Ref<NiAVObject> GetTarget() const { return target_.Lock(); }
    void SetTarget(const Ref<NiAVObject>& target) { target_ = target; }
    void ClearTarget() { target_.Reset(); }

private:
    Weak<NiAVObject> target_;
};

} // namespace nif
