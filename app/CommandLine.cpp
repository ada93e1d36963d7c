/*
 * Splits the program's arguments into a command word, further words and flags, then lets a command
 * read its flags with checks. Parsing and the checked getters append to one errors list instead of
 * stopping, so a user sees several mistakes in one go. A command therefore calls its getters and
 * RejectUnknown first, and PrintErrors after them, before it starts its work.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/OutputFile.h"

namespace app {

// The fallback stands in only for a missing flag: one given with an empty value returns that empty
// text.
std::string CommandLine::Get(const std::string& flag, const std::string& fallback) const {
    auto it = flags.find(flag);
    return it == flags.end() ? fallback : it->second;
}

double CommandLine::GetNumber(const std::string& flag, double fallback) {
    auto it = flags.find(flag);
    if (it == flags.end()) return fallback;
    char* end = nullptr;
    errno = 0;
    // strtod leaves end at the first character it could not read, so "3s" stops at the "s" and is
    // refused, while "3" reaches the terminator.
    double v = std::strtod(it->second.c_str(), &end);
    // strtod also reads "inf", "nan" and "1e999" (as infinity); none of them is a length of time.
    if (it->second.empty() || !end || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
        errors.push_back("--" + flag + " expects a finite number, got \"" + it->second + "\"");
        return fallback;
    }
    return v;
}

std::string CommandLine::GetFolder(const std::string& flag, const std::string& fallback) {
    std::string path = Get(flag, fallback);
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined counts as no folder instead of
    // throwing. The fallback is checked the same way.
    if (!std::filesystem::is_directory(path, ec))
        errors.push_back("--" + flag + ": no folder at \"" + path + "\"");
    return path;
}

std::string CommandLine::GetOutputFile(const std::string& flag) {
    if (!Has(flag)) return "";
    const std::string path = Get(flag);
    if (path.empty()) {
        errors.push_back("--" + flag + " needs a file");
    } else if (std::string why = engine::OutputFile::WhyNotRegular(path); !why.empty()) {
        errors.push_back("--" + flag + ": " + path + " " + why);
    }
    return path;
}

void CommandLine::RejectUnknown(const std::vector<std::string>& known, size_t maxArgs) {
    for (const auto& [name, value] : flags)
        if (std::find(known.begin(), known.end(), name) == known.end())
            errors.push_back("unknown option --" + name + " for \"" + command + "\"");
    // With maxArgs 1, args[0] is accepted and args[1] onward is reported.
    for (size_t i = maxArgs; i < args.size(); ++i)
        errors.push_back("unexpected argument \"" + args[i] + "\"");
}

bool CommandLine::PrintErrors() const {
    for (const std::string& e : errors) std::fprintf(stderr, "ballstream: %s\n", e.c_str());
    return !errors.empty();
}

CommandLine ParseCommandLine(int argc, char** argv, const std::vector<std::string>& switches) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            std::string name = arg.substr(2);
            std::string value;
            size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else if (std::find(switches.begin(), switches.end(), name) == switches.end()) {
                // The next word is the value, unless it is the next flag.
                if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
                    // Moving i on keeps the value from being read again as a command or argument.
                    // A value that itself begins with "--" has to be written --name=value.
                    value = argv[++i];
                } else {
                    cl.errors.push_back("--" + name + " needs a value");
                }
            }
            // A repeated flag keeps its last value.
            cl.flags[name] = value;
        } else if (cl.command.empty()) {
            cl.command = arg;
        } else {
            cl.args.push_back(arg);
        }
    }
    if (cl.command.empty()) cl.command = "run";
    return cl;
}

}  // namespace app
