// vantrel-probe: a small test driver for the NIF library.
//   vantrel-probe tree FILE
//   vantrel-probe roundtrip IN OUT --version 4.0.0.2|20.2.0.7
//   vantrel-probe convert SRC DST TEMPLATE [options]
#include <cstdio>
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Convert.h"
#include "Tree.h"
#include "nif/Nif.h"

namespace {

using Args = std::span<const std::string>;

// Returns 2, the exit status this driver uses for bad arguments; Convert also relies on it.
int Usage()
{
    std::cerr << "usage: vantrel-probe tree FILE\n"
                 "       vantrel-probe roundtrip IN OUT --version 4.0.0.2|20.2.0.7\n"
                 "       vantrel-probe convert SRC DST TEMPLATE [--texture-path P] [--game-path G]\n"
                 "                     [--vertex-colors N] [--no-tangent-space] [--no-reorder]\n";
    return 2;
}

int Tree(Args args)
{
    // The program name and subcommand are already stripped, so only the file path may remain.
    if (args.size() != 1)
        return Usage();
    nif::NifInfo info;
    // ReadNifList fills info from the file, and PrintTree needs it alongside the roots.
    const std::vector<nif::Ref<nif::NiObject>> roots = nif::ReadNifList(args[0], &info);
    probe::PrintTree(std::cout, roots, info);
    return 0;
}

int Roundtrip(Args args)
{
    // The arguments must be exactly IN OUT --version V, with the flag in the third slot.
    if (args.size() != 4 || args[2] != "--version")
        return Usage();
    nif::NifInfo info;
    // Only these two version strings choose a header; any other value prints usage.
    if (args[3] == "4.0.0.2")
        info = nif::MorrowindInfo();
    else if (args[3] == "20.2.0.7")
        info = nif::SkyrimInfo();
    else
        return Usage();
    const nif::Ref<nif::NiObject> root = nif::ReadNifTree(args[0]);
    // Extra-data chains are reformatted only when the target version is at least V10_0_1_0.
    if (info.version >= nif::V10_0_1_0)
        probe::ReformatAllExtraData(root, info.version);
    nif::WriteNifTree(args[1], root, info);
    return 0;
}

int Convert(Args args)
{
    const int status = probe::Convert(args);
    // A status of 2 from probe::Convert means bad arguments, so usage is printed; other statuses
    // pass through unchanged.
    return status == 2 ? Usage() : status;
}

struct Command {
    std::string_view name;
    int (*run)(Args);
};

// Subcommands; add a row for a new one.
constexpr Command kCommands[] = {
    {"tree", Tree},
    {"roundtrip", Roundtrip},
    {"convert", Convert},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    // Each handler receives only the arguments after the subcommand name.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (command.name != argv[1])
            continue;
        try {
            return command.run(args);
        } catch (const std::exception& e) {
            // Line breaks in the message become spaces so each error prints as one stderr line.
            std::string message = e.what();
            for (char& c : message)
                if (c == '\n' || c == '\r')
                    c = ' ';
            std::cerr << message << '\n';
            // A thrown error exits with 1, apart from the usage status 2; an unknown subcommand
            // falls through to usage.
            return 1;
        }
    }
    return Usage();
}
