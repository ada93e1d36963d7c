#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>

namespace app {

std::string CommandLine::Get(const std::string& flag, const std::string& fallback) const {
    auto it = flags.find(flag);
    return it == flags.end() ? fallback : it->second;
}

double CommandLine::GetNumber(const std::string& flag, double fallback) {
    auto it = flags.find(flag);
    if (it == flags.end()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    if (it->second.empty() || !end || *end != '\0') {
        errors.push_back("--" + flag + " expects a number, got \"" + it->second + "\"");
        return fallback;
    }
    return v;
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
                if (i + 1 < argc) {
                    value = argv[++i];
                } else {
                    cl.errors.push_back("--" + name + " needs a value");
                }
            }
            cl.flags[name] = value;
        } else if (cl.command.empty()) {
            cl.command = arg;
        } else {
            cl.errors.push_back("unexpected argument \"" + arg + "\"");
        }
    }
    if (cl.command.empty()) cl.command = "run";
    return cl;
}

}  // namespace app
