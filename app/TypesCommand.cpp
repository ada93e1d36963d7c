/*
 * Picks one text from the type registry, the whole reference as Markdown or plain, or a single
 * entry, and writes it to stdout in one call. Wrong flags end the command with 2 before any type
 * is registered.
 */
#include "app/TypesCommand.h"

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "engine/content/TypeReference.h"
#include "engine/content/TypeRegistry.h"

namespace app {

int TypesCommand(CommandLine& cl) {
    cl.RejectUnknown({"markdown"}, 1);
    if (cl.Has("markdown") && !cl.args.empty())
        cl.errors.push_back("--markdown writes the whole reference; it takes no type name");
    if (cl.PrintErrors()) return 2;
    // Has to come before the lookups below, which read the registry it fills.
    RegisterAllTypes();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Shared();
    std::string out;
    if (cl.Has("markdown")) {
        out = engine::TypeReference::Markdown(registry);
    } else if (cl.args.empty()) {
        out = engine::TypeReference::Text(registry);
    } else if (!engine::TypeReference::TextOf(registry, cl.args[0], out)) {
        std::fprintf(stderr,
                     "ballstream: no registered type or enumeration is called \"%s\" (ballstream types lists "
                     "them all)\n",
                     cl.args[0].c_str());
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace app
