#pragma once

#include <cstdint>

#include "nif/NiObject.h"
#include "nif/Types.h"

namespace nif {

class NiObjectNET;
class NiInterpolator;

// Base of every controller. Controllers of one object form a chain through
// `Next Controller`; `Target` links back to the object (weak).
class NiTimeController : public NiObject {
    NIF_DECLARE_TYPE(NiTimeController)
public:
    void Sync(NifStream& s) override;

    Ref<NiTimeController> GetNextController() const { return nextController_; }
    void SetNextController(Ref<NiTimeController> next) { nextController_ = std::move(next); }
    Ref<NiObjectNET> GetTarget() const { return target_.Lock(); }
    void SetTarget(const Ref<NiObjectNET>& target) { target_ = target; }

    uint16_t flags = 76;
    float frequency = 1.0f;
    float phase = 0;
    float startTime = kFloatMax;
    float stopTime = -kFloatMax;

private:
    Ref<NiTimeController> nextController_;
    Weak<NiObjectNET> target_;
};

// Controllers driven by interpolators.
class NiInterpController : public NiTimeController {
    NIF_DECLARE_TYPE(NiInterpController)
public:
    void Sync(NifStream& s) override;
    bool managerControlled = false; // 10.1.0.104 to 10.1.0.108
};

// Controllers driven by one interpolator.
class NiSingleInterpController : public NiInterpController {
    NIF_DECLARE_TYPE(NiSingleInterpController)
public:
    void Sync(NifStream& s) override;
    Ref<NiInterpolator> interpolator; // 10.1.0.104 and later
};

// Base of interpolators.
class NiInterpolator : public NiObject {
    NIF_DECLARE_TYPE(NiInterpolator)
};

} // namespace nif
