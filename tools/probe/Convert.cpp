/*
 * Runs the engine's NIF conversion on the source, destination and template paths given as the
 * first three arguments. The options that follow set texture and game paths, vertex-colour
 * handling, tangent-space updates and property reordering. The engine reports log lines through
 * PrintLine while it converts, and the numeric result is printed last.
 */
#include "Convert.h"

#include <charconv>
#include <iostream>

#include "engine/VantrelUtility.h"

namespace probe {
namespace {

void PrintLine(Hespin::LogType type, const char* text)
{
    std::cout << static_cast<int>(type) << '\t' << text << '\n';
}

bool ParseInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be read: "12x" fails because ptr stops before the end, and an empty
    // string is rejected.
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

int Convert(std::span<const std::string> args)
{
    if (args.size() < 3)
        return 2;
    Hespin::VantrelUtility engine;
    engine.SetLogHandler(&PrintLine);
    // Options start after the three path arguments. Any text not recognised as an option returns
    // 2.
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& option = args[i];
        const bool hasValue = i + 1 < args.size();
        if (option == "--texture-path" && hasValue) {
            engine.SetTexturePath(args[++i]);
        } else if (option == "--game-path" && hasValue) {
            engine.SetGamePath(args[++i]);
        } else if (option == "--vertex-colors" && hasValue) {
            int handling = 0;
            if (!ParseInt(args[++i], handling))
                return 2;
            engine.SetVertexColorHandling(handling);
        } else if (option == "--no-tangent-space") {
            engine.SetUpdateTangentSpace(false);
        } else if (option == "--no-reorder") {
            engine.SetReorderProperties(false);
        } else {
            return 2;
        }
    }
    const Hespin::ConvertResult result = engine.ConvertNif(args[0], args[1], args[2]);
    std::cout << "result " << static_cast<int>(result) << '\n';
    return result == Hespin::ConvertResult::Success ? 0 : 1;
}

} // namespace probe
