// Paints the game's art from its settings: the block atlas in the block colours of
// BlockSettings.json, the scenery of every map named in LevelDesigner.json, the items,
// particles and UI pieces, the tutorial's hand and signs, the block meshes and the
// materials that tie them together.
//
//     deepdrop_art <assets folder> <output folder>
//
// Writes <output>/art, <output>/materials and <output>/meshes, then <output>/art/.stamp.

#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/art/AdArt.h"
#include "tools/art/ArtOutput.h"
#include "tools/art/BlockArt.h"
#include "tools/art/IconArt.h"
#include "tools/art/ItemArt.h"
#include "tools/art/StageArt.h"
#include "tools/art/Themes.h"
#include "tools/art/TutorialArt.h"

namespace {

// A failure to open or parse becomes a runtime_error that starts with the path, which main prints.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot open the file");
    // With exceptions turned off the parser returns a discarded value on bad or empty input, so
    // the error below can name the file.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded())
        throw std::runtime_error(file.string() + ": not valid JSON");
    return json;
}

// Keeps the list's order and repeats, and takes the four numbers without scaling. An empty list
// passes and gives an empty vector. A string in place of a number makes get throw, which ends in
// main's handler.
std::vector<art::Color> BlockColors(const std::filesystem::path& file) {
    const auto json = ReadJson(file);
    std::vector<art::Color> colors;
    // The contains test must come first: on a const object, operator[] with a missing key is
    // undefined.
    if (!json.contains("blockColors") || !json["blockColors"].is_array())
        throw std::runtime_error(file.string() + ": blockColors: expected a list of colours");
    for (const auto& c : json["blockColors"]) {
        if (!c.is_array() || c.size() != 4)
            throw std::runtime_error(file.string() + ": blockColors: expected [r, g, b, a]");
        colors.push_back(
            {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()});
    }
    return colors;
}

// "mat_sky_meadow_caves" with kind "sky" -> "meadow_caves".
std::string Slug(const std::string& material, const std::string& kind) {
    const std::string prefix = "mat_" + kind + "_";
    // rfind with position 0 tests only the start of the name. A name without the prefix comes back
    // whole and then serves as the slug itself.
    return material.rfind(prefix, 0) == 0 ? material.substr(prefix.size()) : material;
}

// A kind that no map names has no key at all, so readers test with count before calling at. The
// set drops repeats, so a material shared by several maps is painted once, and its sorted order
// fixes the order of output.
struct MapMaterials {
    std::map<std::string, std::set<std::string>> byKind;  // kind -> material names
};

// Fields that are missing or not strings are skipped without an error, and an object with no maps
// key gives an empty result.
MapMaterials MaterialsOfMaps(const std::filesystem::path& file) {
    const auto json = ReadJson(file);
    MapMaterials out;
    // The right column is more than a label: PaintMaps looks kinds up by it, and Slug expects it
    // inside the material's name, so the spellings have to agree.
    const std::pair<const char*, const char*> fields[] = {
        {"blockMaterial", "block"},
        {"groundBackgroundMaterial", "sky"},
        {"undergroundBackgroundMaterial", "underground"},
        {"wallMaterial", "wall"},
        {"ceilingMaterial", "ceiling"},
    };
    for (const auto& map : json.value("maps", nlohmann::json::array()))
        for (const auto& [field, kind] : fields)
            if (map.contains(field) && map[field].is_string())
                out.byKind[kind].insert(map[field].get<std::string>());
    return out;
}

// The materials here name their textures by string, so renaming a texture means changing both
// lists. Hearts, coin, gem, star and the interface pieces get a texture only.
void PaintItems(art::ArtOutput& out) {
    using art::SpriteShape;
    out.Texture("ball", art::PaintBall(), {128, 0});
    out.Texture("heart", art::PaintHeart(), {128, 0});
    out.Texture("heart_broken_left", art::PaintHeartHalf(-1), {128, 0});
    out.Texture("heart_broken_right", art::PaintHeartHalf(1), {128, 0});
    out.Texture("heart_empty", art::PaintHeartEmpty(), {128, 0});
    out.Texture("coin", art::PaintCoin(), {128, 0});
    out.Texture("gem", art::PaintGem(), {128, 0});
    out.Texture("star", art::PaintStar(), {128, 0});
    out.Texture("goal_block", art::PaintGoalBlock(), {192, 0});
    out.Texture("particle_soft", art::PaintParticleSoft());
    out.Texture("particle_spark", art::PaintParticleSpark());
    out.Texture("particle_square", art::PaintParticleSquare());
    out.Texture("particle_ring", art::PaintParticleRing());
    out.Texture("ui_panel", art::PaintUiPanel(), {0, art::kUiPanelBorder});
    out.Texture("ui_button", art::PaintUiButton(), {0, art::kUiButtonBorder});
    out.Texture("ui_circle", art::PaintUiCircle());
    out.Texture("ceiling_spikes", art::PaintSpikes(), {512, 0});
    out.Texture("safety_bar", art::PaintSafetyBar(), {256, 0});

    out.Material("mat_ball", "ball", "transparent");
    out.Material("mat_goal_block", "goal_block", "transparent");
    out.Material("mat_ceiling_spikes", "ceiling_spikes", "transparent");
    out.Material("mat_safety_bar", "safety_bar", "opaque");
    out.Material("mat_particle_soft", "particle_soft", "transparent");
    out.Material("mat_particle_glow", "particle_soft", "additive");
    out.Material("mat_particle_spark", "particle_spark", "additive");
    out.Material("mat_particle_square", "particle_square", "transparent");
    out.Material("mat_particle_ring", "particle_ring", "transparent");
}

void PaintTutorial(art::ArtOutput& out) {
    // The canvas counts y downwards and the sprite's anchor upwards, hence the 1 - y below: (62,
    // 13) on 160 x 208 becomes (0.3875, 0.9375).
    const art::Vec2 tip = art::HandFingertip();
    // Placed by its fingertip, so the hand touches the point it is put on.
    out.Texture("tutorial_hand", art::PaintPointingHand(), {200, 0},
                art::Vec2{tip.x / art::kHandWidth, 1 - tip.y / art::kHandHeight});
    out.Texture("tutorial_arrow", art::PaintArrowHead(), {160, 0});
    out.Texture("tutorial_correct", art::PaintCorrectMark());
    out.Texture("tutorial_warning", art::PaintWarningSign(), {220, 0});
}

void PaintMaps(art::ArtOutput& out, const MapMaterials& maps) {
    // Block materials share the single atlas painted in main, so nothing is drawn per map here.
    // The empty set stands in when no map names a block material, where at would throw.
    for (const auto& material :
         maps.byKind.count("block") ? maps.byKind.at("block") : std::set<std::string>{})
        out.Material(material, "block_atlas", "opaque", "point");
    // Takes one kind from material name to slug, theme, painted texture and a material bound to
    // that texture. For mat_wall_magma_core the slug is magma_core and the texture
    // wall_magma_core; the kind in front keeps it apart from the same map's sky.
    auto each = [&](const std::string& kind, auto paint, const std::string& blend,
                    art::SpriteShape shape) {
        if (!maps.byKind.count(kind))
            return;
        for (const auto& material : maps.byKind.at(kind)) {
            const std::string slug = Slug(material, kind);
            const std::string texture = kind + "_" + slug;
            out.Texture(texture, paint(art::ThemeFor(slug)), shape);
            out.Material(material, texture, blend);
        }
    };
    each("sky", art::PaintSky, "opaque", {});
    each("underground", art::PaintUnderground, "opaque", {});
    each("wall", art::PaintWall, "opaque", {128, 0});
    each("ceiling", art::PaintCeiling, "transparent", {512, 0});
}

// The house ads: a card per map, named after its sky ("ad_card_meadow_caves"), and the
// banner's strip.
void PaintAds(art::ArtOutput& out, const MapMaterials& maps,
              const std::vector<art::Color>& colors) {
    // Counts cards in the set's sorted order, so a new map whose name sorts early shifts the
    // variant of those after it.
    int variant = 0;
    if (maps.byKind.count("sky"))
        for (const auto& material : maps.byKind.at("sky")) {
            const std::string slug = Slug(material, "sky");
            out.Texture("ad_card_" + slug,
                        art::PaintAdCard(art::ThemeFor(slug), colors, variant++));
        }
    out.Texture("ad_banner", art::PaintAdBanner(colors));
}

}  // namespace

// Returns 2 for a wrong argument count, 1 for an exception and 0 on success, so a calling script
// can tell them apart.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: deepdrop_art <assets folder> <output folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path assets = argv[1];
        art::ArtOutput out(argv[2]);
        const auto colors = BlockColors(assets / "settings" / "BlockSettings.json");
        out.Texture("block_atlas", art::PaintBlockAtlas(colors));
        art::WriteBlockMeshes(out);
        const MapMaterials maps = MaterialsOfMaps(assets / "settings" / "LevelDesigner.json");
        PaintMaps(out, maps);
        PaintAds(out, maps, colors);
        PaintItems(out);
        PaintTutorial(out);
        out.Texture("app_icon", art::PaintAppIcon(colors));
        // Comes last, so an exception in a step above leaves no new stamp behind.
        std::ofstream(std::filesystem::path(argv[2]) / "art" / ".stamp")
            << out.Written().size() << " files\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "deepdrop_art: " << e.what() << "\n";
        return 1;
    }
}
