#pragma once
// ballstream check-content [--content DIR]: validates every content file, one line per problem
// ("FILE: PATH: reason") on stdout; exit status 1 when anything is wrong, 0 otherwise.
namespace app {

struct CommandLine;

int CheckContentCommand(CommandLine& cl);

}  // namespace app
