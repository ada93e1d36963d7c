/*
 * Renders the engine's objects as JSON text and, as the flags ask, prints a hash of it, writes it
 * to a file or does both from the same text.
 */
#include "app/StateDump.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/content/ObjectWriter.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/OutputFile.h"

namespace app {

std::string DumpText(engine::Engine& engine) {
    engine::Json dump;
    engine::ObjectWriter::DumpEngine(engine, dump, engine::TypeRegistry::Shared());
    return dump.dump(2) + "\n";
}

// FNV-1a over the whole text, final newline included, so equal dumps give equal hashes without
// keeping the files.
uint64_t DumpHash(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool WriteStateDump(engine::Engine& engine, const CommandLine& cl, std::string* error) {
    // Returns before building the dump, so a run that asked for neither does not pay for it.
    if (!cl.Has("dump") && !cl.Has("hash")) return true;
    std::string text = DumpText(engine);
    if (cl.Has("hash")) {
        std::printf("dump hash: %016" PRIx64 "\n", DumpHash(text));
        std::fflush(stdout);
    }
    if (!cl.Has("dump")) return true;
    std::string why;
    // The hash has already been printed by now, so a failed write does not lose it.
    if (!engine::OutputFile::WriteWhole(cl.Get("dump"), text, &why)) {
        if (error) *error = "cannot write the dump to " + cl.Get("dump") + ": " + why;
        return false;
    }
    return true;
}

}  // namespace app
