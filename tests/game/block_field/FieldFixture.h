#pragma once
// A block field on a manual clock, filled from a hand-made grid of biome indices (the
// cell generator's layout mechanism), with the real block template, mesh copies, effects
// and a stand-in ball, in a scene that holds the managers the field calls (as a scene
// builder makes them). Rows are given top first; "." is an empty cell.
//
//   BlockManager& field = BuildField({"8 8 9",
//                                     "2 . 9"});
//   PuzzleBlock& b = At(0, -9);

#include <sstream>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/block_field/BlockEffectsManager.h"
#include "game/block_field/BlockManager.h"
#include "game/block_field/BlockMeshManager.h"
#include "game/block_field/FieldBall.h"
#include "game/block_field/InputManager.h"
#include "game/block_field/PuzzleBlockSwiper.h"
#include "game/blocks/BlockSettings.h"
#include "game/camera/CameraManager.h"
#include "game/scenes/BlockGoalTemplate.h"
#include "game/scenes/BlockTemplate.h"
#include "game/scenes/SceneBasics.h"
#include "game/scenes/TouchSurface.h"
#include "game/stage/BiomeUtility.h"
#include "game/stage/Ceiling.h"
#include "game/stage/LevelParameters.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::BlockSystem::testing {

class StandInBall final : public FieldBall {
  public:
    bool IsActive() const override { return active; }
    void SetIsActive(bool value) override { active = value; }
    int StrikePower() const override { return 1; }
    bool active = true;
};

struct FieldOptions {
    int centerY = -10;
    int layerRange = 100;  // one tall floor: every row of the window holds blocks
    int goalLayer = 1;
    int emptyRangeUp = 0;
    int emptyRangeDown = 0;
    bool withBall = false;
    bool withSwiper = false;  // the touch surface with its swiper: the finger moves blocks
};

class FieldFixture : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        LevelSystem::BiomeUtility::ResetTutorialSettings();
        AddManagers();
    }
    // What the field calls below it; again after a Restart.
    virtual void AddManagers() {
        using VelmoraKit::Common::AddManager;
        Scenes::AddSceneBasics();
        AddManager<Services::AudioManager>();
        AddManager<CameraSystems::CameraManager>();
        ceiling_ = &AddManager<LevelSystem::Ceiling>();
        AddManager<BlockEffectsManager>();
        if (!Mesh::BlockMeshManager::IsRegistered())
            AddManager<Mesh::BlockMeshManager>();
    }
    // A fresh engine with the managers in place again.
    void Reset() {
        Restart();
        AddManagers();
    }
    // Called with each field made, before its first frame: what listens to it.
    virtual void ConnectField(BlockManager& /*field*/) {}
    void TearDown() override {
        LevelSystem::BiomeUtility::ResetTutorialSettings();
        SceneFixture::TearDown();
    }

    // The window is exactly the grid: its width in columns and (rows - 1) / 2 rows above
    // and below the centre row (an odd number of rows).
    BlockManager& BuildField(const std::vector<std::string>& rows, FieldOptions options = {}) {
        std::string layout;
        int width = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::istringstream cells(rows[r]);
            std::string cell;
            int count = 0;
            while (cells >> cell) {
                layout += (count++ ? "\t" : "") + (cell == "." ? std::string("-1") : cell);
            }
            width = count;
            if (r + 1 < rows.size())
                layout += "\n";
        }
        const int rangeY = static_cast<int>(rows.size() - 1) / 2;
        const ColumnRange columns = ColumnRange::FromWidth(width);
        LevelSystem::BiomeUtility::ResetTutorialSettings();
        LevelSystem::BiomeUtility::SetTutorial(layout, width, columns.rangeL,
                                               options.centerY + rangeY);
        return MakeField(width, rangeY, options);
    }

    // The cell generator set up as level `level` sets it up.
    static void ConfigureLevel(int level) {
        const auto parameters = LevelSystem::ComputeLevelParameters(
            level, LevelSystem::LevelDesigner::Instance(), ::BlockSettings::Instance());
        LevelSystem::ConfigureBiomeUtility(parameters);
    }

    // A field on the generator's own stage (level 5's cells unless a layout was loaded).
    BlockManager& MakeField(int width, int rangeY, FieldOptions options = {}) {
        if (LevelSystem::BiomeUtility::TutorialBlocks().empty())
            ConfigureLevel(5);
        blockTemplate_.emplace(Scenes::MakeBlockTemplate("mat_block_meadow_caves"));
        Mesh::BlockMeshManager::Instance()->Init(*blockTemplate_);
        MakeEffects();
        if (options.withSwiper)
            Scenes::BuildTouchSurface();
        else if (!InputManager::IsRegistered())
            VelmoraKit::Common::AddManager<InputManager>();  // the touch fan-out alone
        engine::GameObject& center = Place("Center", {0, static_cast<float>(options.centerY), 0});
        auto& field =
            BlockManager::Register(Place("BlockManager", {}).AddComponent<BlockManager>());
        field.blockTemplate = *blockTemplate_;
        field.goalBlockTemplate = Scenes::MakeGoalBlockTemplate();
        field.centerObject = &center;
        field.rangeY = rangeY;
        field.emptyRangeUp = options.emptyRangeUp;
        field.emptyRangeDown = options.emptyRangeDown;
        if (options.withBall) {
            ball_ = &Place("Ball", {100, 100, 0}).AddComponent<StandInBall>();
            field.ball = ball_;
        }
        field.Init(LevelOf(width, options));
        ConnectField(field);
        field_ = &field;
        center_ = &center;
        Step();
        return field;
    }

    // The level parameters the field reads: its width, floors and block types.
    static LevelSystem::LevelParameters LevelOf(int width, const FieldOptions& options) {
        LevelSystem::LevelParameters level{};
        level.width = width;
        level.columns = ColumnRange::FromWidth(width);
        level.floors = {options.layerRange, options.goalLayer, options.emptyRangeUp,
                        options.emptyRangeDown};
        level.maxSelectableBlocks = 4;
        level.firstBlockHardness = 0;
        level.blockBaseHardness = 1;
        return level;
    }

    void MakeEffects() {
        BlockEffectsManager& effects = *BlockEffectsManager::Instance();
        effects.linkEffect = &Particles("LinkEffect");
        effects.breakEffect = &Particles("BreakEffect");
        effects.Init();
    }
    engine::ParticleSystem& Particles(std::string name) {
        auto& system = Place(std::move(name), {}).AddComponent<engine::ParticleSystem>();
        system.Settings().playOnAwake = false;
        system.Settings().looping = false;
        system.Settings().rateOverTime = 0;
        return system;
    }
    int LinkParticles() const {
        return BlockEffectsManager::Instance()->linkEffect->ParticleCount();
    }

    // --- the finger, through the real touch path (event system, touch surface, camera
    // ray, swiper, field); needs the field built withSwiper ---
    void Touch(engine::Vec3 world) {
        if (!engine::Camera::main())
            AddMainCamera({0, world.y, -10}, 6);
        Finger().Press(world);
        Step();
    }
    void DragTo(engine::Vec3 world) {
        Finger().Move(world);
        Step();
    }
    void Lift() {
        Finger().Release();
        Step();
    }

    PuzzleBlock& At(int x, int y) { return field_->GetBlock(x, y); }
    PuzzleBlock* Find(int x, int y) { return field_->FindBlock({x, y}); }
    // Breaks a block the way a strike does, without the rewards.
    void Break(int x, int y) {
        PuzzleBlock& block = At(x, y);
        block.SetHp(0);
        block.SetBreakState(true);
    }
    // The biome in each cell of a row, -1 for a hole, -2 for no entry.
    std::vector<int> Row(int y, int fromX, int toX) {
        std::vector<int> out;
        for (int x = fromX; x <= toX; ++x) {
            const PuzzleBlock* block = Find(x, y);
            out.push_back(!block ? -2 : block->IsBreak() ? -1 : block->Biome());
        }
        return out;
    }

    LevelSystem::Ceiling* ceiling_ = nullptr;
    BlockManager* field_ = nullptr;
    engine::GameObject* center_ = nullptr;
    StandInBall* ball_ = nullptr;
    std::optional<BlockManager::BlockTemplate> blockTemplate_;
};

}  // namespace Scripts::BlockSystem::testing
