/*
 * Turns file changes in the content folder into reloads of the running game. Changes arrive from
 * inotify through Drain or by hand through FileChanged, and both end in one list of paths.
 * OnFrameBegin takes that list, has Apply check and reload each JSON file, and then loads the
 * active scene at most once for the whole batch. Files with problems are kept in a list of their
 * own, which ShowProblems turns into an on-screen banner. Start must succeed before Drain has
 * anything to read.
 */
#include "engine/runtime/ContentWatcher.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/ContentCheck.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace engine {

namespace {

// The size test asks for at least one character before the extension.
bool IsJson(const std::string& path) {
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

#if defined(__linux__)
// IN_CREATE is wanted for new folders. A new file is taken when its writer closes it, not when it
// appears half written; IN_MOVED_TO covers a file renamed into place.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
#endif

}  // namespace

ContentWatcher::ContentWatcher(AssetStore& assets, SceneManager& scenes, FileChecks checks)
    : _assets(&assets), _scenes(&scenes), _checks(std::move(checks)) {}

ContentWatcher::~ContentWatcher() {
#if defined(__linux__)
    // Closing the inotify descriptor also releases its watches.
    if (_fd >= 0) close(_fd);
#endif
}

bool ContentWatcher::Start(std::string* error) {
#if defined(__linux__)
    if (_fd >= 0) return true;
    // Non-blocking, so that Drain's read returns at once on an empty queue instead of stalling the
    // frame.
    _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) {
        if (error) *error = std::string("cannot watch the content folder: ") + std::strerror(errno);
        return false;
    }
    // Room for many events at once; read into the same storage every frame.
    _buffer.resize(64 * 1024);
    AddWatches("");
    return true;
#else
    if (error) *error = "this platform tells of no file changes: content is read once";
    return false;
#endif
}

// An inotify watch covers one folder and not those below it, so this walks down and adds one for
// each. The folder is relative to the content folder, with an empty string for the content folder
// itself. A folder that cannot be watched is logged and skipped with everything under it.
void ContentWatcher::AddWatches(const std::string& folder) {
#if defined(__linux__)
    const std::string full = folder.empty() ? _assets->ContentDir() : _assets->FullPath(folder);
    int wd = inotify_add_watch(_fd, full.c_str(), kEvents);
    if (wd < 0) {
        Log::Warning("Content changes in " + full + " are not watched: " + std::strerror(errno));
        return;
    }
    // Events carry just the descriptor and a bare file name; this pair gives back the folder part
    // of the path.
    _watches.emplace_back(wd, folder);
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(full, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_directory(ec))
            AddWatches(folder.empty() ? it->path().filename().string()
                                      : folder + "/" + it->path().filename().string());
#else
    (void)folder;
#endif
}

void ContentWatcher::FileChanged(const std::string& contentPath) {
    // One save can raise several events, and a file need be read just once per frame.
    if (std::find(_changed.begin(), _changed.end(), contentPath) == _changed.end())
        _changed.push_back(contentPath);
}

void ContentWatcher::Drain() {
#if defined(__linux__)
    if (_fd < 0) return;
    for (;;) {
        ssize_t n = read(_fd, _buffer.data(), _buffer.size());
        // An empty queue gives -1 on a non-blocking descriptor, which is the normal way out of the
        // loop.
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(_buffer.data() + at);
            // Records vary in length, as the name follows the fixed part. Stepping on before the
            // checks below lets each continue reach the next record.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            // With no name, the event does not concern an entry inside the folder.
            if (e->len == 0) continue;
            auto watch = std::find_if(_watches.begin(), _watches.end(),
                                      [&](const auto& w) { return w.first == e->wd; });
            if (watch == _watches.end()) continue;
            std::string path = watch->second.empty() ? std::string(e->name) : watch->second + "/" + e->name;
            if (e->mask & IN_ISDIR) {
                // A folder made or moved in while running needs its own watches, including those
                // for its subfolders.
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) AddWatches(path);
                continue;
            }
            if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) FileChanged(path);
        }
    }
#endif
}

// Checks the file first and reloads only when the check finds nothing, so a broken file leaves the
// running content alone. The folder decides what is reloaded. A reload can add problems of its
// own, which is why the list is tested again afterwards. reloadScene is only ever set here, not
// cleared, so one file cannot cancel another's request.
void ContentWatcher::Apply(const std::string& contentPath, bool& reloadScene) {
    std::vector<ContentError> problems =
        ContentCheck::RunFile(_assets->ContentDir(), _assets->Registry(), _checks, contentPath);
    std::string id;
    if (problems.empty()) {
        if (ContentCheck::IdentifierIn(contentPath, "assets", id)) {
            if (_assets->ReloadAsset(id, problems)) ++_assetReloads;
        } else if (ContentCheck::IdentifierIn(contentPath, "prefabs", id)) {
            if (_assets->ReloadPrefab(id, problems)) reloadScene = true;
        } else if (ContentCheck::IdentifierIn(contentPath, "scenes", id)) {
            // A scene that is not active needs no reload.
            reloadScene = reloadScene || id == _engine->ActiveScene().Name();
        } else if (contentPath == "build.json") {
            _scenes->LoadBuildList();
        } else if (contentPath == LayerTable::kFile) {
            // Objects hold layer numbers: the scene is read again to take the new names.
            if (_assets->ReloadLayers(problems)) reloadScene = true;
        }
    }
    auto known =
        std::find_if(_broken.begin(), _broken.end(), [&](const Broken& b) { return b.file == contentPath; });
    if (problems.empty()) {
        if (known != _broken.end()) {
            Log::Info("Content: " + contentPath + " reads again");
            _broken.erase(known);
        }
        return;
    }
    // A file that breaks again keeps its place in the list; a newly broken one goes to the end.
    if (known == _broken.end()) known = _broken.insert(_broken.end(), Broken{contentPath, {}});
    // Old lines are replaced, so problems that have been mended disappear even while others
    // remain.
    known->lines.clear();
    for (const ContentError& p : problems) known->lines.push_back(p.ToString());
    LogContentErrors(problems);
}

void ContentWatcher::OnFrameBegin() {
    Drain();
    if (_changed.empty()) return;
    std::vector<std::string> changed;
    // The batch is moved out first, so a change reported while it is being applied waits for the
    // next frame and does not disturb the loop.
    changed.swap(_changed);
    bool reloadScene = false;
    for (const std::string& path : changed)
        if (IsJson(path)) Apply(path, reloadScene);
    // Done after the whole batch: three changed prefabs cost one scene load, and that load sees
    // all of them.
    if (reloadScene) {
        const std::string scene = _engine->ActiveScene().Name();
        Log::Info("Content changed: scene \"" + scene + "\" loads again");
        if (_scenes->LoadScene(scene)) ++_sceneReloads;
    }
    ShowProblems();
}

std::vector<std::string> ContentWatcher::ProblemLines() const {
    std::vector<std::string> out;
    for (const Broken& b : _broken) out.insert(out.end(), b.lines.begin(), b.lines.end());
    return out;
}

void ContentWatcher::ShowProblems() {
    if (_broken.empty()) {
        // The banner may not exist, as when no file was broken before.
        if (GameObject* banner = _banner.Get()) _engine->Destroy(banner);
        _banner.Reset();
        _bannerText.Reset();
        return;
    }
    std::string text;
    for (const std::string& line : ProblemLines()) text += (text.empty() ? "" : "\n") + line;
    // Built on the first problem and then reused; later calls just replace the text.
    if (!_bannerText) {
        // Over every canvas of the game, across scene loads, and never in the way of a finger.
        GameObject* root = _engine->CreateObject("Content Problem");
        root->AddComponent<Canvas>()->sortingOrder = 32000;
        // Without this, the scene load that OnFrameBegin may have made, or a later one, would take
        // the banner away.
        _engine->DontDestroyOnLoad(root);
        GameObject* strip = _engine->CreateObject("Strip", &root->transform());
        auto* rt = strip->AddComponent<RectTransform>();
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {1.0f, 0.0f};
        rt->pivot = {0.5f, 0.0f};
        rt->sizeDelta = {0.0f, 520.0f};
        auto* image = strip->AddComponent<Image>();
        image->color = Color(0.45f, 0.05f, 0.05f, 0.92f);
        // Lets touches pass through to the game beneath the strip.
        image->raycastTarget = false;
        GameObject* label = _engine->CreateObject("Lines", &strip->transform());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->anchorMin = {0.0f, 0.0f};
        lrt->anchorMax = {1.0f, 1.0f};
        lrt->sizeDelta = {-40.0f, -30.0f};
        auto* t = label->AddComponent<Text>();
        t->fontSize = 30.0f;
        t->wordWrap = true;
        t->alignment = TextAlignment::UpperLeft;
        t->color = Color::White();
        _banner = root;
        _bannerText = t;
    }
    _bannerText->SetText(std::move(text));
}

}  // namespace engine
