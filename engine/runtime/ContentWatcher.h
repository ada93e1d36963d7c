#pragma once
// Hot reload: while the game runs, a content file written again is read at the next frame boundary.
// A data asset's new values apply at once to the asset everything already holds; a changed prefab or
// the active scene's file reloads the active scene (the save is left as it is, so the game resumes
// where its save says). A file that does not read changes nothing that runs, and the lines
// check-content prints for it stay on screen, over everything, until the file reads again.
//
// The desktop watches the folder through the system's file notifications (Linux inotify): with
// nothing written, a frame costs one read of an empty queue and allocates nothing. Where there are no
// notifications, Start says so and FileChanged feeds changes by hand.
#include <string>
#include <vector>

#include "engine/content/AssetStore.h"
#include "engine/content/ContentError.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class SceneManager;
class Text;

class ContentWatcher : public EngineSystem {
public:
    /// Watches the content folder of `assets`; `checks` look inside the files fields name, as the
    /// check-content command's do (StandardFileChecks()).
    ContentWatcher(AssetStore& assets, SceneManager& scenes, FileChecks checks);
    ~ContentWatcher() override;
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    /// Starts watching every folder under the content folder; false with the reason when the system
    /// gives no notifications.
    bool Start(std::string* error = nullptr);
    bool IsWatching() const { return _fd >= 0; }

    /// Takes a change of `contentPath` ("prefabs/Goal.json") as if the system had told of it: it is
    /// read at the next frame boundary.
    void FileChanged(const std::string& contentPath);

    /// The check-content lines of the files that do not read now, in the order they broke.
    std::vector<std::string> ProblemLines() const;
    /// Number of scene reloads made for changed files.
    int SceneReloads() const { return _sceneReloads; }
    /// Number of data assets read again.
    int AssetReloads() const { return _assetReloads; }

    void OnFrameBegin() override;

private:
    void Drain();
    void Apply(const std::string& contentPath, bool& reloadScene);
    void ShowProblems();
    void AddWatches(const std::string& folder);

    AssetStore* _assets;
    SceneManager* _scenes;
    FileChecks _checks;
    int _fd = -1;
    std::vector<std::pair<int, std::string>> _watches;  // watch descriptor -> folder below content
    std::vector<std::string> _changed;
    std::vector<char> _buffer;
    struct Broken {
        std::string file;
        std::vector<std::string> lines;
    };
    std::vector<Broken> _broken;
    Ref<GameObject> _banner;
    Ref<Text> _bannerText;
    int _sceneReloads = 0;
    int _assetReloads = 0;
};

}  // namespace engine
