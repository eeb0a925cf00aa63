#pragma once

#include "nif/Nif.h"

namespace Hespin {

// A new lighting shader with the template's material values: flags, texture
// transform, colours, strengths and the type-dependent fields. It takes
// nothing of the template's base part (shader type 0, no name, extra data or
// controller) and has no texture set, so it shares no block with the template.
nif::Ref<nif::BSLightingShaderProperty> CopyTemplateShader(const nif::BSLightingShaderProperty& templateShader);

}  // namespace Hespin
