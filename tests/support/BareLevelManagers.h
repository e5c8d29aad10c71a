#pragma once
// Every manager the level setup and the level's flow call, made bare (no rigs, no
// templates) and registered as a scene builder would: for small game scenes in tests
// that bring their own field, panels and flow. The input comes with the touch surface
// (Scenes::BuildTouchSurface) or on its own (AddManager<InputManager>).

#include "game/audio/AudioManager.h"
#include "game/ball/BallEffectsManager.h"
#include "game/ball/BallManager.h"
#include "game/ball/HpManager.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/InputManager.h"
#include "game/camera/CameraManager.h"
#include "game/hints/HintCoordinator.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/StarManager.h"
#include "game/rewards/WorldTextManager.h"
#include "game/scenes/SceneBasics.h"
#include "game/stage/Ceiling.h"
#include "game/tutorial/TutorialManager.h"

namespace Scenes::testing {

inline void AddBareLevelManagers() {
    using VelmoraKit::Common::AddManager;
    AddSceneBasics();
    AddManager<Scripts::Services::AudioManager>();
    AddManager<Scripts::CameraSystems::CameraManager>();
    AddManager<Scripts::LevelSystem::Ceiling>();
    AddManager<BlockEffectsManager>();
    if (!Scripts::Mesh::BlockMeshManager::IsRegistered())
        AddManager<Scripts::Mesh::BlockMeshManager>();
    AddManager<Scripts::Player::BallManager>();
    AddManager<Scripts::Player::BallEffectsManager>();
    AddManager<Scripts::Player::HpManager>();
    AddManager<Scripts::Player::GemManager>();
    AddManager<Scripts::Player::CoinManager>();
    AddManager<Scripts::Player::StarManager>();
    AddManager<Scripts::Player::WorldTextManager>();
    AddManager<HintCoordinator>();
    AddManager<Scripts::Tutorial::TutorialManager>();
}

}  // namespace Scenes::testing
