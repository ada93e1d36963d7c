#include "engine/runtime/Runtime.h"

#include "engine/audio/AudioMixer.h"
#include "engine/content/AssetStore.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/StandardFileChecks.h"
#include "engine/save/SaveFile.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UISystem.h"

namespace engine {

void InstallRuntime(Engine& engine, const RuntimeOptions& options) {
    for (int part = 0; part < kRuntimeInstallParts; ++part) InstallRuntimePart(engine, options, part);
}

void InstallRuntimePart(Engine& engine, const RuntimeOptions& options, int part) {
    if (part == 0) {
        engine.random().SetSeed(options.seed);
        engine.SetDeveloperTools(options.developerTools);
        // Input first: everything after it in OnFrameBegin sees this frame's fingers and keys.
        auto& input = engine.AddSystem<TouchInput>();
        input.SetScreenSize(options.screenSize);
        engine.AddSystem<UISystem>(&input);
        engine.AddSystem<PhysicsWorld>();
        auto& assets = engine.AddSystem<AssetStore>(options.contentDir);
        assets.SetFileChecks(StandardFileChecks());
        engine.AddSystem<SceneManager>(assets);
    } else if (part == 1) {
        engine.AddSystem<SaveFile>(engine, options.savePath);
    } else if (part == 2) {
        engine.AddSystem<AudioMixer>(options.contentDir);
        engine.AddSystem<TweenEngine>();
        // The ad network and analytics of a desktop run: a local test network and an event log.
        engine.AddSystem<LocalAdNetwork>(options.ads);
        engine.AddSystem<JsonLinesAnalytics>(options.analyticsPath.empty()
                                                 ? JsonLinesAnalytics::PathBeside(options.savePath)
                                                 : options.analyticsPath);
        // Before any scene: renderers and cameras register with it from their enable hooks.
        engine.AddSystem<RenderWorld>();
        auto& assets = *engine.GetSystem<AssetStore>();
        if (assets.Exists("build.json")) engine.GetSystem<SceneManager>()->LoadBuildList();
    }
}

}  // namespace engine
