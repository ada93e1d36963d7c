#pragma once
// The end state of a run: --dump FILE writes every object as JSON, --hash prints a hash of that text
// ("dump hash: 16 hex digits"). The dump holds the objects' fields only (no clocks, no addresses), so
// two runs that end in the same state print the same hash, which is how a replay is checked.
#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct CommandLine;

/// The dump's text as --dump writes it.
std::string DumpText(engine::Engine& engine);
/// FNV-1a, 64 bits: stable across machines and builds, unlike std::hash.
uint64_t DumpHash(const std::string& text);
/// Does what --dump and --hash ask for; false, with `error` saying why, when the dump cannot be written.
bool WriteStateDump(engine::Engine& engine, const CommandLine& cl, std::string* error);

}  // namespace app
