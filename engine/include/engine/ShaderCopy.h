#pragma once

#include "nif/Nif.h"

namespace Hespin {

// The shader that a converted shape starts from: the template's material copy
// (BSLightingShaderProperty::CopyMaterialOf: shader type 0, no name, extra
// data, controller or texture set), except that the parallax-occlusion pair
// (`maxPasses`, `scale`) is not carried over and stays 0.
nif::Ref<nif::BSLightingShaderProperty> CopyTemplateShader(const nif::BSLightingShaderProperty& templateShader);

}  // namespace Hespin
