/*
 * Stores the settings as tagged elements in a text file. Read checks every line against every
 * known key, so a member changes only when its element is found, and a later line overrides an
 * earlier one. Write puts all members into one line inside a Config element and replaces the file
 * with it. Save writes again to the path that the last successful Read used.
 */
#include "Configuration.h"

#include "files/Files.h"

#include <fstream>
#include <optional>

namespace {

// The value of the element opened by key: from behind the first occurrence of
// key up to two bytes before the next one (the "</" of a closing tag).
std::optional<std::string_view> FindValue(std::string_view line, std::string_view key)
{
    const auto first = line.find(key);
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto start = first + key.size();
    const auto second = line.find(key, start);
    if (second == std::string_view::npos)
        return std::nullopt;
    // Fewer than two bytes between the keys leave no room for the "</"; returning the rest of the
    // line keeps second - 2 - start from wrapping below zero.
    if (second - start < 2)
        return line.substr(start);
    // E.g. key "MatHandling>" on "<MatHandling>2</MatHandling>": start is just after the first
    // ">", second falls on the "M" of the closing tag, and the value is "2".
    return line.substr(start, second - 2 - start);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading decimal number after white space and an optional sign, clamped to
// the 32-bit range; 0 when there are no digits.
std::int32_t LeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Negative numbers may reach 2147483648 so that -2147483648 can be read; e.g. "-9999999999"
    // gives -2147483648 and "4000000000" gives 2147483647.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping after every digit keeps the 64-bit magnitude small, however many digits follow.
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Appends each value as <tag>value</tag> to a string it borrows, so that string must outlive the
// writer.
class LineWriter
{
public:
    explicit LineWriter(std::string& out) : out_(out) {}

    void String(std::string_view tag, std::string_view value)
    {
        Open(tag);
        // The file is a Windows text file: a LF inside a value is written as CR LF.
        for (char c : value) {
            if (c == '\n')
                out_ += '\r';
            out_ += c;
        }
        Close(tag);
    }

    void Int(std::string_view tag, std::int32_t value)
    {
        Open(tag);
        out_ += std::to_string(value);
        Close(tag);
    }

    void Bool(std::string_view tag, bool value)
    {
        Open(tag);
        // '1' and '0' match ReadBool, which treats only 1 as true.
        out_ += value ? '1' : '0';
        Close(tag);
    }

private:
    void Open(std::string_view tag)
    {
        out_ += '<';
        out_ += tag;
        out_ += '>';
    }

    void Close(std::string_view tag)
    {
        out_ += "</";
        out_ += tag;
        out_ += '>';
    }

    std::string& out_;
};

}  // namespace

bool Configuration::ReadBool(std::string_view line, std::string_view key, bool& target) const
{
    const auto value = FindValue(line, key);
    if (!value)
        return false;
    // Only a value read as the number 1 counts as true, e.g. "1" or " +1"; "0", "2", "11" and an
    // empty value give false.
    target = LeadingInt(*value) == 1;
    return true;
}

bool Configuration::ReadInt(std::string_view line, std::string_view key, std::int32_t& target) const
{
    const auto value = FindValue(line, key);
    if (!value)
        return false;
    target = LeadingInt(*value);
    return true;
}

bool Configuration::ReadString(std::string_view line, std::string_view key, std::string& target) const
{
    const auto value = FindValue(line, key);
    if (!value)
        return false;
    target.assign(*value);
    return true;
}

bool Configuration::Read(const std::string& path)
{
    // Binary, so that lines split the same way on every platform; a CR LF pair
    // is taken as one line break below.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;

    std::string line;
    while (in.good()) {
        std::getline(in, line);
        // A line ended by end of file keeps a trailing CR; only a line followed by a line feed
        // loses it.
        const bool endedByLineFeed = !in.eof();
        if (endedByLineFeed && !line.empty() && line.back() == '\r')
            line.pop_back();

        ReadString(line, "PathSkyrim>", PathSkyrim);
        ReadString(line, "PathNifXML>", PathNifXML);
        ReadString(line, "PathTemplate>", PathTemplate);
        ReadInt(line, "MatHandling>", MatHandling);
        ReadInt(line, "VertexColorHandling>", VertexColorHandling);
        ReadBool(line, "UpdateTangentSpace>", UpdateTangentSpace);
        ReadBool(line, "ReorderProperties>", ReorderProperties);
        ReadInt(line, "CollTypeHandling>", CollTypeHandling);
        ReadInt(line, "CollMaterial>", CollMaterial);
        ReadString(line, "LastTexture>", LastTexture);
        ReadString(line, "LastTemplate>", LastTemplate);
        ReadString(line, "DirSource>", DirSource);
        ReadString(line, "DirDestination>", DirDestination);
        ReadString(line, "DirCollision>", DirCollision);
    }

    // Set only once the file has opened, for Save to reuse.
    m_configPath = path;
    return true;
}

bool Configuration::Write(const std::string& path)
{
    // The element order here differs from Read's order; that does no harm, since Read finds each
    // key anywhere on the line.
    std::string text = "<Config>";
    LineWriter writer(text);
    writer.String("PathSkyrim", PathSkyrim);
    writer.String("PathNifXML", PathNifXML);
    writer.String("PathTemplate", PathTemplate);
    writer.String("LastTexture", LastTexture);
    writer.String("LastTemplate", LastTemplate);
    writer.String("DirSource", DirSource);
    writer.String("DirDestination", DirDestination);
    writer.String("DirCollision", DirCollision);
    writer.Int("MatHandling", MatHandling);
    writer.Int("VertexColorHandling", VertexColorHandling);
    writer.Bool("UpdateTangentSpace", UpdateTangentSpace);
    writer.Bool("ReorderProperties", ReorderProperties);
    writer.Int("CollTypeHandling", CollTypeHandling);
    writer.Int("CollMaterial", CollMaterial);
    text += "</Config>";

    return static_cast<bool>(files::ReplaceFileContents(path, text));
}

bool Configuration::Save()
{
    // Without a path remembered by Read there is nowhere to save.
    if (m_configPath.empty())
        return false;
    return Write(m_configPath);
}
