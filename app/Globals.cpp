/*
 * Defines the program's global objects and the tooltip table that the dialog reads when it starts.
 */
#include "Globals.h"

// Within this file, objects are constructed in the order they are defined: dialog, settings,
// application.
CVantrelDlg theDlg;
Configuration theConfig;
CVantrelApp theApp;

// The dialog walks the rows until it reaches id -1, so that row must stay last; the size of 14
// counts it.
ToolTipEntry g_toolTips[14] = {
    {IDC_CHECK_TANGENT_SPACE, "Calculate normals and binormals in NiTriShapeData"},
    {IDC_CHECK_REORDER, "Make sure properties of NiTriShape are in valid order"},
    {IDC_RADIO_DEFAULT_COLOR, "Add default vertext colors of 0xffffff in case of set flag SLSF2_Vertex_Colors"},
    {IDC_RADIO_REMOVE_FLAG, "Remove flag SLSF2_Vertex_Colors in case of missing vertex colors"},
    {IDC_COMBO_TEXTURE, "Define path to texture files written to BSShaderTextureSet"},
    {IDC_COMBO_TEMPLATE, "Define NIF file used as template for converting and adding collision data"},
    {IDC_EDIT_IN, "Path to source NIF-file to be converted"},
    {IDC_EDIT_OUT, "Path to destination NIF-file"},
    {IDC_BROWSE_IN, "Choose source NIF-file to be converted"},
    {IDC_BROWSE_OUT, "Choose destination NIF-file"},
    {IDC_BROWSE_TEMPLATE, "Choose path to template files and scan recursively"},
    {IDC_BROWSE_SKYRIM, "Choose path to Skyrim and scan Data/Textures recursively"},
    {IDC_LOG, "Some log output"},
    {-1, ""},
};
