/*
 * Prints the content reference to stdout in one of four forms: JSON Schema, Markdown, a text
 * listing, or the text of one named type. Command line mistakes are gathered first and end the run
 * with status 2 before any type is registered. The registry is then filled and shared by the asset
 * store and the writers, and the chosen form is built whole in a string before anything is
 * printed.
 */
#include "app/TypesCommand.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "engine/content/AssetStore.h"
#include "engine/content/ContentSchema.h"
#include "engine/content/TypeReference.h"
#include "engine/content/TypeRegistry.h"

namespace app {

namespace {

// The build list's scene names, for the schema's scene-name fields; none when the list does not read
// (check-content says why).
std::vector<std::string> BuildScenes(const engine::AssetStore& assets) {
    std::vector<std::string> out;
    // Collected because ReadJson wants a list, then dropped: a failed read just gives no names.
    std::vector<engine::ContentError> errors;
    engine::Json doc;
    if (!assets.Exists("build.json") || !assets.ReadJson("build.json", doc, errors) || !doc.is_object())
        return out;
    auto scenes = doc.find("scenes");
    if (scenes == doc.end() || !scenes->is_array()) return out;
    // Entries that are not strings are skipped; the others keep the list's order.
    for (const engine::Json& s : *scenes)
        if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

}  // namespace

int TypesCommand(CommandLine& cl) {
    cl.RejectUnknown({"markdown", "json-schema", "content"}, 1);
    if ((cl.Has("markdown") || cl.Has("json-schema")) && !cl.args.empty())
        cl.errors.push_back("--markdown and --json-schema write the whole reference; they take no type name");
    if (cl.Has("markdown") && cl.Has("json-schema"))
        cl.errors.push_back("--markdown and --json-schema are two outputs: give one");
    std::string dir = cl.GetFolder("content", BALLSTREAM_CONTENT_DIR);
    if (cl.PrintErrors()) return 2;
    // Must come before the registry is read, or the reference would lack the types this adds.
    RegisterAllTypes();
    const engine::TypeRegistry& registry = engine::TypeRegistry::Shared();
    // Layer names and the build list come from the content folder, the rest from the registry.
    engine::AssetStore assets(dir, registry);
    std::string out;
    if (cl.Has("json-schema")) {
        out = engine::ContentSchema::Write(registry, assets.Layers(), BuildScenes(assets)).dump(1) + "\n";
    } else if (cl.Has("markdown")) {
        out = engine::TypeReference::Markdown(registry, &assets.Layers());
    } else if (cl.args.empty()) {
        out = engine::TypeReference::Text(registry);
    } else if (!engine::TypeReference::TextOf(registry, cl.args[0], out)) {
        std::fprintf(stderr,
                     "ballstream: no registered type or enumeration is called \"%s\" (ballstream types lists "
                     "them all)\n",
                     cl.args[0].c_str());
        return 1;
    }
    // Written by length, so a % in a description is not taken as a format.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace app
