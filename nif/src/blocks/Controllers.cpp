/*
 * Serializes the base fields of time controllers and interpolators that derived controller blocks
 * chain to, with later fields gated by version.
 */
#include "nif/Controllers.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/Scene.h"

namespace nif {

NIF_DEFINE_TYPE(NiTimeController, NiObject)
NIF_DEFINE_TYPE(NiInterpController, NiTimeController)
NIF_DEFINE_TYPE(NiSingleInterpController, NiInterpController)
NIF_DEFINE_TYPE(NiInterpolator, NiObject)

void NiTimeController::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(nextController_);
    s.Sync(flags);
    s.Sync(frequency);
    s.Sync(phase);
    s.Sync(startTime);
    s.Sync(stopTime);
    // The target link appears only from 3.3.0.13.
    if (s.Version() >= V3_3_0_13)
        s.Sync(target_);
}

void NiInterpController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    if (s.Version() >= V10_1_0_104 && s.Version() <= V10_1_0_108)
        s.SyncBool(managerControlled);
}

void NiSingleInterpController::Sync(NifStream& s)
{
    NiInterpController::Sync(s);
    if (s.Version() >= V10_1_0_104)
        s.Sync(interpolator);
}

} // namespace nif
