#pragma once
// Parses the ballstream command line: a command word and --flags with values.
#include <map>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    std::string command;                       // "run" when none is given
    std::vector<std::string> args;             // words after the command ("types Rigidbody")
    std::map<std::string, std::string> flags;  // "--seconds 3" -> flags["seconds"] = "3"; bare flags get ""
    std::vector<std::string> errors;           // problems met while parsing

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::string Get(const std::string& flag, const std::string& fallback = "") const;
    /// The flag as a finite number; records an error and returns `fallback` when it is not one.
    double GetNumber(const std::string& flag, double fallback);
    /// The flag as a folder that exists; records an error when there is none at that path.
    std::string GetFolder(const std::string& flag, const std::string& fallback);
    /// The flag as the path of a file to write, when given: records an error when something other than
    /// a regular file is there already (a pipe would hold the run at its end, a device takes nothing).
    std::string GetOutputFile(const std::string& flag);
    /// Records an error for every flag given that is not in `known`, and for every word after the
    /// first `maxArgs` following the command.
    void RejectUnknown(const std::vector<std::string>& known, size_t maxArgs = 0);
    /// Prints the errors, one line each; true when there were any.
    bool PrintErrors() const;
};

/// Flags that take no value.
CommandLine ParseCommandLine(int argc, char** argv, const std::vector<std::string>& switches);

}  // namespace app
