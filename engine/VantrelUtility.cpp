/*
 * Stores the conversion options and results, routes reported messages, and checks game files. Each
 * setter just replaces its member; the getters hand out references to the collections that
 * ReportMessage fills. GameFileExists resolves names against the game's Data folder.
 */
#include "engine/VantrelUtility.h"

#include <utility>

#include "files/Files.h"

namespace Hespin {

void VantrelUtility::SetTexturePath(std::string path) { m_texturePath = std::move(path); }

void VantrelUtility::SetGamePath(std::string path) { m_gamePath = std::move(path); }

void VantrelUtility::SetVertexColorHandling(std::int32_t handling) { m_vertexColorHandling = handling; }

void VantrelUtility::SetDefaultVertexColor(nif::Color4 color) { m_defaultVertexColor = color; }

void VantrelUtility::SetUpdateTangentSpace(bool update) { m_updateTangentSpace = update; }

void VantrelUtility::SetReorderProperties(bool reorder) { m_reorderProperties = reorder; }

const std::vector<std::string>& VantrelUtility::GetMessageLog() const { return m_messageLog; }

const std::set<std::string>& VantrelUtility::GetUsedTextures() const { return m_usedTextures; }

const std::set<std::string>& VantrelUtility::GetMissedTextures() const { return m_missedTextures; }

void VantrelUtility::SetLogHandler(LogHandler handler) { m_logHandler = handler; }

void VantrelUtility::ReportMessage(LogType type, std::string text)
{
    // A used texture's name goes only into the set, so reporting it twice keeps one entry. A
    // missed texture is neither logged nor stored here. Every other type is appended to the log in
    // arrival order.
    if (type == LogType::TextureUsed)
        m_usedTextures.insert(text);
    else if (type != LogType::TextureMissed)
        m_messageLog.push_back(text);
    // Every type, texture ones included, reaches the handler after the bookkeeping above, and
    // `text` outlives the call as the handler's contract needs.
    if (m_logHandler)
        m_logHandler(type, text.c_str());
}

bool VantrelUtility::GameFileExists(std::string relativePath)
{
    // The path is joined with backslashes: "textures\a.dds" becomes
    // m_gamePath\Data\textures\a.dds.
    return files::IsReadableFile(m_gamePath + "\\Data\\" + relativePath);
}

}  // namespace Hespin
