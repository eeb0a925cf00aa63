/*
 * Builds the shader a converted shape starts from: the template's material copy, with the
 * parallax-occlusion pair reset to zero.
 */
#include "engine/ShaderCopy.h"

namespace Hespin {

nif::Ref<nif::BSLightingShaderProperty> CopyTemplateShader(const nif::BSLightingShaderProperty& templateShader)
{
    nif::Ref<nif::BSLightingShaderProperty> copy = nif::BSLightingShaderProperty::CopyMaterialOf(templateShader);
    copy->maxPasses = 0.0f;
    copy->scale = 0.0f;
    return copy;
}

}  // namespace Hespin
