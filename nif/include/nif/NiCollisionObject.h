#pragma once

#include "nif/NiObject.h"

namespace nif {

class NiAVObject;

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
