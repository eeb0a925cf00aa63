// Placeholders for the shape conversion and the tangent space; this file goes
// when ConvertTriShape.cpp and TangentSpace.cpp join the target.
#include "engine/VantrelUtility.h"

namespace Hespin {

nif::Ref<nif::NiTriShape> VantrelUtility::ConvertTriShape(const nif::Ref<nif::NiTriShape>& shape,
                                                          const nif::Ref<nif::NiTriShape>&,
                                                          const nif::Ref<nif::NiAlphaProperty>&)
{
    return shape;
}

bool VantrelUtility::UpdateTangentSpace(const nif::Ref<nif::NiTriShapeData>&)
{
    return false;
}

}  // namespace Hespin
