#include "app/CheckContentCommand.h"

#include <cstdio>

#include "app/CheckContentCommandFallLines.h"
#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/runtime/StandardFileChecks.h"

namespace app {

int CheckContentCommand(CommandLine& cl) {
    cl.RejectUnknown({"content"});
    if (cl.PrintErrors()) return 2;
    std::string dir = cl.Get("content", BALLSTREAM_CONTENT_DIR);
    RegisterAllTypes();
    // The problems are printed below, one line each; the log would repeat them.
    engine::Log::SetConsoleEnabled(false);
    std::vector<engine::ContentError> problems =
        engine::ContentCheck::Run(dir, engine::TypeRegistry::Shared(), engine::StandardFileChecks());
    engine::Log::SetConsoleEnabled(true);
    for (const auto& p : problems) std::printf("%s\n", p.ToString().c_str());
    // Warnings do not fail the check: the content still loads and plays.
    for (const auto& w : FallLineWarnings(dir)) std::printf("warning: %s\n", w.ToString().c_str());
    if (problems.empty()) std::fprintf(stderr, "ballstream: content in %s is valid\n", dir.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace app
