// The include graph of the source tree: layers depend downward (engine, then kit, then the games, then
// the app), the engine's modules depend one way in the order engine/CMakeLists.txt declares them, each
// module links exactly the modules it includes, a module's internal/ headers are reached only from the
// module's own sources (and tests and benchmarks), and only the apps (the desktop app/ and the web page's
// web/, and tests and benchmarks) reach the backends. Every offending include is reported with its file, line
// and edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// The module order and each module's links, as the engine's build declares them.
struct Layout {
    std::vector<std::string> order;                      // lowest first
    std::map<std::string, std::set<std::string>> links;  // module -> the modules it links

    int Rank(const std::string& module) const {
        auto it = std::find(order.begin(), order.end(), module);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    }
};

Layout BuiltLayout() {
    Layout layout;
    std::istringstream order(BALLSTREAM_ENGINE_MODULES);
    for (std::string m; order >> m;) layout.order.push_back(m);
    std::istringstream links(BALLSTREAM_ENGINE_MODULE_LINKS);  // "physics:core,content,geometry ..."
    for (std::string entry; links >> entry;) {
        const size_t colon = entry.find(':');
        std::set<std::string>& to = layout.links[entry.substr(0, colon)];
        std::istringstream list(entry.substr(colon + 1));
        for (std::string m; std::getline(list, m, ',');)
            if (!m.empty()) to.insert(m);
    }
    return layout;
}

// Where a path of the source tree (relative to its root) belongs.
struct Place {
    std::string layer;      // engine, backends, kit, game, demo, app, web, tests, bench; empty: none of ours
    std::string module;     // the engine module, for layer "engine"
    bool internal = false;  // in the module's internal/ folder
};

Place Locate(const std::string& path) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return {};
    const std::string top = path.substr(0, slash);
    if (top == "engine") {
        const size_t next = path.find('/', slash + 1);
        if (next == std::string::npos) return {"engine", ""};
        std::string module = path.substr(slash + 1, next - slash - 1);
        if (module == "backends") return {"backends", ""};
        return {"engine", module, path.compare(next + 1, 9, "internal/") == 0};
    }
    for (const char* layer : {"kit", "game", "demo", "app", "web", "tests", "bench"})
        if (top == layer) return {top, ""};
    return {};
}

// Why `file` may not include `include` (both relative to the root), or "" when it may.
std::string Refusal(const Layout& layout, const std::string& file, const std::string& include) {
    const Place from = Locate(file), to = Locate(include);
    if (from.layer == "tests" || from.layer == "bench" || to.layer.empty()) return "";
    if (to.layer == "tests" || to.layer == "bench")
        return "only tests and benchmarks include " + to.layer + "/";
    if (to.layer == "backends" && from.layer != "backends" && from.layer != "app" && from.layer != "web")
        return "only the apps, tests and benchmarks include the backends";
    static const std::map<std::string, std::set<std::string>> kLayersBelow = {
        {"engine", {"engine"}},
        {"backends", {"engine", "backends"}},
        {"kit", {"engine", "kit"}},
        {"game", {"engine", "kit", "game"}},
        {"demo", {"engine", "kit", "demo"}},
        {"app", {"engine", "backends", "kit", "game", "demo", "app"}},
        // The web build's page: the desktop app's sources it shares (the content types) and the rest.
        {"web", {"engine", "backends", "kit", "game", "demo", "app", "web"}},
    };
    if (!kLayersBelow.at(from.layer).count(to.layer)) return from.layer + " may not include " + to.layer;
    // A module's internal headers are its own: what other code sees of it, its public headers included,
    // never names them, so they change without touching anything outside the module.
    if (to.internal) {
        const std::string folder = "engine/" + to.module + "/internal/";
        if (from.layer != "engine" || from.module != to.module)
            return folder + " is internal to engine/" + to.module;
        const bool header = file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0;
        if (header && !from.internal) return "a public header of engine/" + to.module + " includes " + folder;
    }
    if (to.layer != "engine" || from.layer != "engine") return "";
    for (const std::string* m : {&from.module, &to.module})
        if (layout.Rank(*m) < 0) return "engine/" + *m + " is not a module of engine/CMakeLists.txt";
    if (layout.Rank(to.module) > layout.Rank(from.module))
        return to.module + " is above " + from.module + " in the module order";
    return "";
}

struct Include {
    std::string file;  // relative to the root
    int line = 0;
    std::string path;  // as written
};

// Every include of our own headers in the layers that have rules (tests and benchmarks have none).
std::vector<Include> ScanTree(const fs::path& root) {
    static const std::regex kInclude(
        R"(^\s*#\s*include\s*["<]((engine|kit|game|demo|app|web|tests|bench)/[^">]+)[">])");
    std::vector<Include> found;
    for (const char* top : {"engine", "kit", "game", "demo", "app", "web"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::string text;
            std::smatch m;
            for (int line = 1; std::getline(in, text); ++line)
                if (std::regex_search(text, m, kInclude)) found.push_back({file, line, m[1]});
        }
    }
    std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

std::string Describe(const Include& inc) {
    return inc.file + ":" + std::to_string(inc.line) + ": includes \"" + inc.path + "\"";
}

TEST(ModuleGraph, RulesRefuseIncludesUpAndAcrossLayersAndOutOfOrder) {
    Layout layout;
    layout.order = {"core", "content", "render", "fx"};
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/render/A.cpp", "engine/render/B.h", true},
        {"engine/render/A.cpp", "engine/core/B.h", true},
        {"engine/render/A.cpp", "engine/fx/B.h", false},     // up the module order
        {"engine/content/A.h", "engine/render/B.h", false},  // up the module order
        {"engine/render/A.cpp", "engine/extra/B.h", false},  // not a declared module
        {"engine/extra/A.cpp", "engine/core/B.h", false},    // not a declared module
        {"engine/core/A.cpp", "kit/B.h", false},             // up a layer
        {"engine/core/A.cpp", "engine/backends/gl/B.h", false},
        {"engine/backends/gl/A.cpp", "engine/fx/B.h", true},  // backends sit on the whole engine
        {"engine/backends/gl/A.cpp", "game/B.h", false},
        {"kit/core/A.cpp", "engine/fx/B.h", true},
        {"kit/core/A.cpp", "game/B.h", false},
        {"kit/core/A.cpp", "demo/B.h", false},
        {"kit/core/A.cpp", "engine/backends/sdl/B.h", false},
        {"game/A.cpp", "kit/B.h", true},
        {"game/A.cpp", "demo/B.h", false},  // the games do not know each other
        {"demo/A.cpp", "game/B.h", false},
        {"demo/A.cpp", "app/B.h", false},
        {"app/A.cpp", "engine/backends/sdl/B.h", true},
        {"app/A.cpp", "tests/B.h", false},
        {"app/A.cpp", "web/B.h", false},  // the desktop app knows nothing of the page
        {"web/A.cpp", "engine/backends/web/B.h", true},
        {"web/A.cpp", "app/B.h", true},
        {"web/A.cpp", "tests/B.h", false},
        {"game/A.cpp", "web/B.h", false},
        {"engine/backends/web/A.cpp", "web/B.h", false},
        {"tests/backends/A.cpp", "engine/backends/gl/B.h", true},
        {"bench/a_bench.cpp", "demo/B.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(layout, c.file, c.include).empty(), c.allowed)
            << c.file << " -> " << c.include << ": " << Refusal(layout, c.file, c.include);
    EXPECT_EQ(Refusal(layout, "engine/content/A.h", "engine/render/B.h"),
              "render is above content in the module order");
}

TEST(ModuleGraph, InternalHeadersAreReachedOnlyFromTheirModulesSources) {
    // A small tree with a planted include of an internal header in each place it may and may not be.
    const fs::path root = ScratchDirForThisTest("layers");
    fs::remove_all(root);
    const auto write = [&](const std::string& file, const std::string& include) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "#pragma once\n#include \"" << include << "\"\n";
    };
    const std::string table = "engine/physics/internal/BodyTable.h";
    write(table, "engine/physics/internal/Pairs.h");  // internal to internal
    write("engine/physics/World.cpp", table);         // the module's own source
    write("engine/physics/World.h", table);           // a public header: refused
    write("engine/render/Draw.cpp", table);           // a higher module: refused
    write("engine/render/internal/Batch.h", table);   // another module's internals: refused
    write("game/Balls.cpp", table);                   // a higher layer: refused
    write("engine/backends/gl/Lines.cpp", table);     // a backend: refused
    write("app/Dump.cpp", "engine/physics/World.h");  // the public header itself
    write("engine/physics/Near.cpp", "engine/physics/internalish/X.h");  // a folder merely named alike
    Layout layout;
    layout.order = {"core", "physics", "render"};
    std::vector<std::string> refused;
    for (const Include& inc : ScanTree(root))
        if (std::string why = Refusal(layout, inc.file, inc.path); !why.empty())
            refused.push_back(inc.file + ": " + why);
    fs::remove_all(root);
    const std::vector<std::string> expected = {
        "engine/backends/gl/Lines.cpp: engine/physics/internal/ is internal to engine/physics",
        "engine/physics/World.h: a public header of engine/physics includes engine/physics/internal/",
        "engine/render/Draw.cpp: engine/physics/internal/ is internal to engine/physics",
        "engine/render/internal/Batch.h: engine/physics/internal/ is internal to engine/physics",
        "game/Balls.cpp: engine/physics/internal/ is internal to engine/physics",
    };
    EXPECT_EQ(refused, expected);
    // Tests and benchmarks reach internals to test them.
    EXPECT_EQ(Refusal(layout, "tests/engine/physics/BodyTableTest.cpp", table), "");
    EXPECT_EQ(Refusal(layout, "bench/physics_bench.cpp", table), "");
}

TEST(ModuleGraph, EveryIncludeRunsDownTheLayersAndTheModuleOrder) {
    const Layout layout = BuiltLayout();
    ASSERT_FALSE(layout.order.empty());
    const std::vector<Include> includes = ScanTree(BALLSTREAM_SOURCE_DIR);
    ASSERT_GT(includes.size(), 100u) << "the scan found the source tree";
    std::string report;
    for (const Include& inc : includes)
        if (std::string why = Refusal(layout, inc.file, inc.path); !why.empty())
            report += Describe(inc) + ": " + why + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

TEST(ModuleGraph, EachModuleLinksExactlyTheModulesItIncludes) {
    const Layout layout = BuiltLayout();
    const fs::path root(BALLSTREAM_SOURCE_DIR);
    std::string report;
    for (const auto& entry : fs::directory_iterator(root / "engine")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "backends" && layout.Rank(name) < 0)
            report += "engine/" + name + " is not a module of engine/CMakeLists.txt\n";
    }
    std::map<std::string, std::map<std::string, Include>> used;  // module -> included module -> first include
    for (const Include& inc : ScanTree(root)) {
        const Place from = Locate(inc.file), to = Locate(inc.path);
        if (from.layer == "engine" && to.layer == "engine" && from.module != to.module)
            used[from.module].emplace(to.module, inc);
    }
    for (const std::string& m : layout.order) {
        const std::set<std::string>& links = layout.links.at(m);
        for (const auto& [to, inc] : used[m])
            if (!links.count(to))
                report += Describe(inc) + ": bs_engine_" + m + " does not link bs_engine_" + to + "\n";
        for (const std::string& to : links)
            if (!used[m].count(to))
                report += "bs_engine_" + m + " links bs_engine_" + to + ", which no file of engine/" + m +
                          " includes\n";
    }
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
