#pragma once
// A world with a level in it: the ball world plus a game loop, a camera rig and helpers that build a
// level of chunks in code (each chunk a goal, a focus point and gate spawn points, stacked down the
// screen) and the level manager that plays it.
#include <vector>

#include "engine/render/CameraRig.h"
#include "game/BallWorld.h"
#include "game/core/IChunkActiveListener.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"
#include "kit/modules/gameloop/GameManager.h"

namespace balltest {

/// Records how its chunk switches it.
struct ChunkProbe : engine::Component, game::IChunkActiveListener {
    std::vector<bool> calls;
    void SetChunkActive(bool value) override { calls.push_back(value); }
};

class LevelWorld : public BallWorld {
protected:
    /// Chunks are this far apart, downwards.
    static constexpr float kChunkHeight = 12.0f;

    LevelWorld() {
        game = engine.CreateObject("Game")->AddComponent<kit::GameManager>();
        game->debugControl = false;
        engine::GameObject* rigObject = engine.CreateObject("Camera Rig");
        rigObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
        rig = rigObject->AddComponent<engine::CameraRig>();
    }

    /// A level of one chunk per entry of `goalHealths`, chunk k centred at y = -k * kChunkHeight, its
    /// focus point 1.91 above that centre, two gate spawn points and a chunk probe. Not set up.
    game::Level* BuildLevel(const std::vector<int32_t>& goalHealths) {
        engine.BeginBuild();
        engine::GameObject* root = engine.CreateObject("Level");
        game::Level* level = root->AddComponent<game::Level>();
        for (size_t k = 0; k < goalHealths.size(); ++k) {
            const float y = -kChunkHeight * static_cast<float>(k);
            engine::GameObject* c = engine.CreateObject("Chunk " + std::to_string(k + 1), &root->transform());
            c->transform().SetPosition({0.0f, y, 0.0f});
            auto* chunk = c->AddComponent<game::LevelChunk>();
            chunk->focusPoint = engine.CreateObject("Focus", &c->transform());
            chunk->focusPoint->transform().SetPosition({0.0f, y + 1.91f, 0.0f});
            for (float x : {-1.5f, 1.5f}) {
                engine::GameObject* p = engine.CreateObject("Gate Point", &c->transform());
                p->transform().SetPosition({x, y + 1.0f, 0.0f});
                chunk->gateSpawnPoints.push_back(p);
            }
            c->AddComponent<ChunkProbe>();
            level->chunks.push_back(chunk);
        }
        engine.EndBuild();
        // Goals are built on their own (AddGoal opens its own build), then parented to their chunk.
        for (size_t k = 0; k < goalHealths.size(); ++k) {
            game::Goal* goal = AddGoal({0.0f, -kChunkHeight * static_cast<float>(k) - 4.0f, 0.0f},
                                       goalHealths[k], game::Goal::GoalType::DestroyBallImmediate);
            goal->transform().SetParent(&level->chunks[k]->transform());
            level->chunks[k]->chunkGoal = goal;
        }
        return level;
    }

    /// A level manager playing `level` as its custom level, gliding `rig`; created as a scene builds it.
    game::LevelManager* AddLevelManager(game::Level* level) {
        engine.BeginBuild();
        auto* m = engine.CreateObject("Level Manager")->AddComponent<game::LevelManager>();
        m->customLevel = level;
        m->virtualCamera = rig;
        engine.EndBuild();
        return m;
    }

    ChunkProbe* Probe(game::Level* level, size_t chunk) {
        return level->chunks[chunk]->GetComponent<ChunkProbe>();
    }

    /// Takes a goal to zero health, as its last ball does.
    static void Complete(game::Goal* goal) { goal->SetCurrentHealth(0); }

    kit::GameManager* game = nullptr;
    engine::CameraRig* rig = nullptr;
};

}  // namespace balltest
