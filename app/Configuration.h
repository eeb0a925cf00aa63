#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The converter's stored settings and the one-line tag file that holds them.
// Members are public: the application and the dialog use them directly.
// Strings are narrow bytes in the ANSI code page, stored and written as they are.
class Configuration
{
public:
    Configuration() = default;

    // Tag search on one line: the value between the first two occurrences of
    // key. The target is set only when the value was found.
    virtual bool ReadBool(std::string_view line, std::string_view key, bool& target) const;
    virtual bool ReadInt(std::string_view line, std::string_view key, std::int32_t& target) const;
    virtual bool ReadString(std::string_view line, std::string_view key, std::string& target) const;

    virtual ~Configuration() = default;

    // False when the file cannot be opened; members and m_configPath then stay as they are.
    virtual bool Read(const std::string& path);
    // Makes the line the whole file (files::ReplaceFileContents). False when
    // that is refused or fails.
    virtual bool Write(const std::string& path);
    // Writes to the file that Read opened; false, writing nothing, when none was read.
    virtual bool Save();

    std::string m_configPath;
    std::string PathSkyrim;
    std::string PathTemplate;
    std::string PathNifXML;
    std::string LastTexture;
    std::string LastTemplate;
    std::string DirSource;
    std::string DirDestination;
    std::string DirCollision;
    std::int32_t CollMaterial = -553455049;  // bit pattern 0xDF02F237
    std::int32_t MatHandling = 0;
    std::int32_t VertexColorHandling = 0;
    std::int32_t CollTypeHandling = 1;
    bool UpdateTangentSpace = true;
    bool ReorderProperties = true;
};
