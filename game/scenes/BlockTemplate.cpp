/*
 * Assembles the object tree of one puzzle block in code and wraps that assembly in a template.
 * MakeBlockTemplate stores a builder that calls BuildBlock on the root it is given. BuildBlock
 * adds the PuzzleBlock first, then hangs the collider and the pivot, offset and model chain below
 * the root, and writes what it makes into the block's fields as it goes. The quarter pieces, the
 * flash and the strength text are children of the model, so they move with it. The flash material
 * is one object shared between blocks.
 */
#include "game/scenes/BlockTemplate.h"

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/TextRenderer.h"
#include "game/audio/GameClips.h"
#include "game/block_field/BlockLayer.h"
#include "game/block_field/BlockTakeDamage.h"

namespace Scenes {

namespace {

using Scripts::BlockSystem::PuzzleBlock;

// The camera looks along positive z, so a smaller z is nearer to it: the text at -0.05 lies over
// the flash at -0.02, which lies over the model at 0.
constexpr float kTextZ = -0.05f;
constexpr float kFlashZ = -0.02f;
// The strength number sits in the block's lower-right corner, clear of its symbol in the
// middle (and of the hit numbers that rise from where the ball strikes).
constexpr float kHpTextSize = 0.34f;
// Measured from the block's centre. The block is one unit wide, so its right and lower edges are
// at 0.5 and -0.5.
constexpr engine::Vec2 kHpTextAt{0.27f, -0.25f};

// The mesh name also becomes the object's name. The returned reference is to the filter, not to
// the object that carries it.
engine::Ref<engine::MeshFilter> AddPiece(engine::GameObject& model, const std::string& mesh,
                                         const engine::MaterialPtr& material) {
    engine::GameObject& piece = engine::GameObject::Create(mesh, &model.transform());
    auto& filter = piece.AddComponent<engine::MeshFilter>();
    filter.SetSharedMesh(engine::RenderAssets::Shared().GetMesh(mesh));
    piece.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return &filter;
}

PuzzleBlock::MeshList AddQuarter(engine::GameObject& model, const char* quarter,
                                 const engine::MaterialPtr& material) {
    const std::string base = std::string("block_") + quarter;
    // The edged piece comes first and the joined one second, and both are left active here. Code
    // that picks a variant by its place in the list depends on this order.
    return {AddPiece(model, base + "_edged", material),
            AddPiece(model, base + "_joined", material)};
}

void BuildBlock(engine::GameObject& root, const std::string& blockMaterial) {
    auto& block = root.AddComponent<PuzzleBlock>();
    const int layer = Scripts::BlockSystem::EnsureBlockLayer();

    engine::GameObject& collider = engine::GameObject::Create("Collider", &root.transform());
    collider.SetLayer(layer);
    collider.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1});
    // The collider sits on a child object, so what strikes it finds this component there and
    // reaches the block through the pointer.
    collider.AddComponent<Scripts::BlockSystem::BlockTakeDamage>().block = &block;

    engine::GameObject& pivot = engine::GameObject::Create("Pivot", &root.transform());
    engine::GameObject& offset = engine::GameObject::Create("PickupOffset", &pivot.transform());
    engine::GameObject& model = engine::GameObject::Create("BlockModel", &offset.transform());
    block.pivot = &pivot;
    block.pickupOffset = &offset;
    block.blockModel = &model;

    // Looked up once per block and handed to its eight pieces, two for each of the four quarters.
    const engine::MaterialPtr material = engine::RenderAssets::Shared().GetMaterial(blockMaterial);
    block._luMesh = AddQuarter(model, "lu", material);
    block._ruMesh = AddQuarter(model, "ru", material);
    block._ldMesh = AddQuarter(model, "ld", material);
    block._rdMesh = AddQuarter(model, "rd", material);

    engine::GameObject& flash = engine::GameObject::Create("Flash", &model.transform());
    flash.transform().SetLocalPosition({0, 0, kFlashZ});
    flash.AddComponent<engine::MeshFilter>().SetSharedMesh(
        engine::RenderAssets::Shared().GetMesh("quad"));
    flash.AddComponent<engine::MeshRenderer>().SetSharedMaterial(BlockFlashMaterial());
    // Inactive from the start, so a new block doesn't appear with the flash over it.
    flash.SetActive(false);
    block.flashObject = &flash;

    engine::GameObject& text = engine::GameObject::Create("HpText", &model.transform());
    text.transform().SetLocalPosition({kHpTextAt.x, kHpTextAt.y, kTextZ});
    auto& hp = text.AddComponent<engine::TextRenderer>();
    engine::TextStyle style;
    style.size = kHpTextSize;
    style.bold = true;
    hp.SetStyle(style);
    hp.SetOutline(0.12f);
    text.SetActive(false);
    block.hpText = &hp;

    using namespace Scripts::Services;
    block.hitClip = engine::AudioClips::Load(GameClips::BlockHit);
    block.linkClip = engine::AudioClips::Load(GameClips::BlockLink);
    block.hitHaptic = HapticType::LightImpact;
}

}  // namespace

engine::MaterialPtr BlockFlashMaterial() {
    // Made on the first call and returned by later ones. A change to this material therefore shows
    // on each block that uses it.
    static const engine::MaterialPtr material = [] {
        auto made = std::make_shared<engine::Material>("mat_block_flash");
        made->SetMainColor({1, 1, 1, 0.55f});
        made->SetBlend(engine::BlendMode::Transparent);
        return made;
    }();
    return material;
}

engine::ComponentTemplate<PuzzleBlock> MakeBlockTemplate(const std::string& blockMaterial) {
    // The name is captured by value, because the builder can run after the caller's string is
    // gone.
    return engine::ComponentTemplate<PuzzleBlock>(
        kBlockTemplateName,
        [blockMaterial](engine::GameObject& root) { BuildBlock(root, blockMaterial); });
}

}  // namespace Scenes
