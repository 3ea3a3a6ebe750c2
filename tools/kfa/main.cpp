// kfa: list, extract, inspect and write album files.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

#include "Arguments.h"
#include "Commands.h"
#include "PrintedText.h"
#include "archive/AlbumError.h"

namespace {

// A function-local static is built once on first use and then shared by help and dispatch; this
// order is the order kfa --help lists.
const std::vector<kfa::Command>& AllCommands() {
    static const std::vector<kfa::Command> commands = {
        kfa::ListCommand(), kfa::ExtractCommand(), kfa::InfoCommand(), kfa::PackCommand(),
        kfa::MakeCommand(), kfa::BundleCommand(),  kfa::ViewCommand(), kfa::ThumbnailCommand()};
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: kfa COMMAND [ARGUMENTS]\n\n"
           "Reads and writes Pagora album files (.kfa, or albums appended to the viewer).\n\n"
           "Commands:\n";
    for (const kfa::Command& c : AllCommands()) {
        // Pads each name to ten columns so the summaries line up.
        out << "  " << c.Name << std::string(10 - c.Name.size(), ' ') << c.Summary << "\n";
    }
    out << "\n'kfa COMMAND --help' describes a command; 'kfa --version' names the version.\n"
           "Exit status: 0 success, 1 a named member does not exist, 2 the album cannot be\n"
           "read or the command was called wrongly.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // No arguments counts as misuse: help goes to stderr with status 2, while asked-for help
        // goes to stdout with 0.
        PrintHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? kfa::kUnreadable : kfa::kSuccess;
    }
    if (args[0] == "--version") {
        std::cout << "kfa (Pagora) " << PAGORA_VERSION << "\n";
        return kfa::kSuccess;
    }
    const kfa::Command* command = nullptr;
    // Names in the list are distinct, so at most one entry matches.
    for (const kfa::Command& c : AllCommands())
        if (c.Name == args[0])
            command = &c;
    if (!command) {
        std::cerr << "kfa: unknown command \"" << args[0] << "\" (see kfa --help)\n";
        return kfa::kUnreadable;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // --help or -h anywhere after the command name prints its usage instead of running it, even
    // where it stands as an option's value, as in "extract A M -o --help".
    for (const std::string& a : rest) {
        if (a == "--help" || a == "-h") {
            std::cout << command->Usage;
            return kfa::kSuccess;
        }
    }
    // Order matters: MissingMember and bad_alloc must come before the std::exception catch, or
    // they would fall into it and get status 2.
    try {
        return command->Run(rest);
    } catch (const kfa::UsageError& e) {
        std::cerr << "kfa " << command->Name << ": " << e.what() << "\n\n" << command->Usage;
        return kfa::kUnreadable;
    } catch (const kfa::MissingMember& e) {
        // The message may hold a member name typed by the user, so it is escaped before it reaches
        // the terminal.
        std::cerr << "kfa: " << kfa::TerminalText(e.what()) << "\n";
        return kfa::kMissingMember;
    } catch (const std::bad_alloc&) {
        std::cerr << "kfa: out of memory\n";
        return kfa::kUnreadable;
    } catch (const std::exception& e) {
        // Messages name members and paths, which may hold anything.
        std::cerr << "kfa: " << kfa::TerminalText(e.what()) << "\n";
        return kfa::kUnreadable;
    }
}
