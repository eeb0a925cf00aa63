#pragma once

#include <cstdint>
#include <vector>

#include "nif/NiObjectNET.h"
#include "nif/Types.h"

namespace nif {

class NiProperty;
class NiCollisionObject;
class NiNode;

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

} // namespace nif
