/*
 * Turns the catalogue's theme definitions into node templates that the board's tiles, decorations,
 * rewards and creatures are copied from. The constructor makes only materials, data records and
 * lookup tables. Prepare then starts the mesh work, Complete waits for it and builds the nodes
 * under an inactive holder, and KeepOnly tears down built themes that are no longer wanted. The
 * records outlive each build: building fills their lists with pointers into the node tree and
 * releasing empties them again, so a theme can be built, dropped and rebuilt while callers hold on
 * to the same ThemeData.
 */
#include "board/ThemeLibrary.h"

#include <algorithm>
#include <future>

#include "board/GameTileDecoration.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "content/models/TileAgentMeshes.h"
#include "content/themes/ThemeLook.h"
#include "engine/core/ThreadPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "progression/themes/WorldStaticObject.h"

namespace tuko {

namespace {

using models::ModelEffect;
using models::ModelRecipe;

void SetPath(GameTilePath& path, const models::WaterPieceRecipe& recipe)
{
    // Set covers the six numeric fields only, so the noPath flag has to be copied on its own.
    path._noPath = recipe.noPath;
    path.Set(recipe.pathIndex, recipe.startDirection, recipe.targetDirection, recipe.offset, recipe.hillHeight, recipe.angle);
}

// Hands back the new renderer so that callers can adjust it in the same statement, for example to
// turn its shadow off.
engine::MeshRenderer& AddRenderer(engine::Node& node, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material)
{
    return node.Add<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

// Sparkles rising from a spring while its waterway is whole.
void AddSpringSparkles(engine::Scene& scene, engine::Node& parent, int waterway, GameTileVariant& variant)
{
    // The parent passed in is the model's body, the part that turns, so the sparkles stay over the
    // spring whichever way the tile is turned.
    engine::Node& node = scene.CreateNode("Sparkles", &parent);
    node.SetLocalPosition({0.0f, 0.05f, 0.3f});
    auto& ps = node.Add<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = true;
    ps.rateOverTime = 14.0f;
    ps.startLifetime = {0.6f, 1.1f};
    ps.startSpeed = {0.5f, 0.9f};
    ps.startSize = {0.05f, 0.09f};
    ps.coneAngle = 18.0f;
    ps.radius = 0.08f;
    ps.gravity = 0.08f;
    ps.startColorA = WaterwayGlowColor(waterway);
    ps.startColorB = glm::vec4(1.0f);
    ps.endSize = 0.3f;
    ps.blend = engine::BlendMode::Additive;
    // The pointer and the effect type belong together: the type says which of the variant's effect
    // members is in use.
    variant.ps = &ps;
    variant.effectType = GameTileVariant::EffectType::Particles;
}

// A short wake of foam behind a waterway creature. It is left in the world as the creature
// moves on, so it draws the way it came, and fades within about half a tile.
void ConfigureWake(engine::ParticleSystem& ps, int waterway)
{
    ps.playOnAwake = false;
    ps.looping = true;
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.shape = engine::ParticleShape::Circle;
    ps.radius = 0.02f;
    // At 30 particles a second living 0.55 seconds at most, about 17 are alive at once, so the cap
    // of 32 leaves room. Raising the rate or the lifetime needs a look at this number too.
    ps.maxParticles = 32;
    ps.rateOverTime = 30.0f;
    ps.startLifetime = {0.35f, 0.55f};
    ps.startSpeed = {0.03f, 0.08f};
    ps.startSize = {0.045f, 0.06f};
    ps.endSize = 2.2f;
    ps.drag = 1.5f;
    ps.fadeOut = 0.7f;
    ps.startColorA = glm::vec4(1.0f, 1.0f, 1.0f, 0.8f);
    ps.startColorB = glm::vec4(glm::vec3(WaterwayGlowColor(waterway)), 0.7f);
}

// The scene-wide effect of a ParticleSystem reward, spread over the island.
void ConfigureAmbient(engine::ParticleSystem& ps, const std::string& effect)
{
    // These are the shared values; the branches below add to them or replace them, so they have to
    // come first.
    ps.playOnAwake = false;
    ps.looping = true;
    ps.shape = engine::ParticleShape::Box;
    ps.boxSize = {16.0f, 0.5f, 16.0f};
    ps.simulationSpace = engine::SimulationSpace::World;
    // Snow comes closest to this cap: 40 flakes a second living 6.5 seconds on average make about
    // 260, and 320 if all of them lived the full 8 seconds.
    ps.maxParticles = 300;
    ps.fadeOut = 0.4f;
    ps.endSize = 1.0f;
    if (effect == "snow") {
        ps.rateOverTime = 40.0f;
        ps.startLifetime = {5.0f, 8.0f};
        ps.startSpeed = {0.0f, 0.1f};
        ps.startSize = {0.06f, 0.12f};
        ps.gravity = 0.03f;
        ps.drag = 0.6f;
        ps.startColorA = glm::vec4(1.0f);
        ps.startColorB = Rgb(0xe6f2ff);
    } else if (effect == "bubbles") {
        // Replaces the half-unit-high box set above with a flatter one, so the bubbles start close
        // to one level. The negative gravity further down lets them rise.
        ps.boxSize = {16.0f, 0.1f, 16.0f};
        ps.rateOverTime = 12.0f;
        ps.startLifetime = {1.5f, 3.0f};
        ps.startSpeed = {0.2f, 0.5f};
        ps.startSize = {0.05f, 0.11f};
        ps.gravity = -0.02f;
        ps.startColorA = Rgb(0xf0ffff, 0.8f);
        ps.startColorB = Rgb(0xc8f4ff, 0.6f);
    } else if (effect == "fireflies") {
        ps.rateOverTime = 10.0f;
        ps.startLifetime = {3.0f, 6.0f};
        ps.startSpeed = {0.05f, 0.25f};
        ps.startSize = {0.05f, 0.09f};
        ps.coneAngle = 80.0f;
        ps.blend = engine::BlendMode::Additive;
        ps.startColorA = Rgb(0xfff08a);
        ps.startColorB = Rgb(0xffc860);
    } else {
        // Petals, butterflies, falling leaves: little squares drifting down and turning.
        ps.squares = true;
        // Any effect name not matched above ends up here, and one that is neither falling_leaves
        // nor butterflies gets the pink and white colours, so an unknown name still shows
        // something.
        ps.rateOverTime = effect == "butterflies" ? 5.0f : 12.0f;
        ps.startLifetime = {5.0f, 8.0f};
        ps.startSpeed = {0.05f, 0.3f};
        ps.startSize = {0.08f, 0.14f};
        ps.startSpin = {-90.0f, 90.0f};
        // Butterflies get no gravity, so they hover about instead of sinking as petals and leaves
        // do.
        ps.gravity = effect == "butterflies" ? 0.0f : 0.02f;
        ps.drag = 0.5f;
        if (effect == "falling_leaves") {
            ps.startColorA = Rgb(0xf0a040);
            ps.startColorB = Rgb(0xd9583a);
        } else if (effect == "butterflies") {
            ps.startColorA = Rgb(0xfff07a);
            ps.startColorB = Rgb(0xf7a8d8);
        } else {
            ps.startColorA = Rgb(0xfbd0e0);
            ps.startColorB = Rgb(0xffffff);
        }
    }
}

}  // namespace

// Pointers to the entries' data are handed to rewards and worlds here and kept for the library's
// whole life, so an entry must not move once it is in _themes. Themes come before worlds because
// the world loop looks them up.
ThemeLibrary::ThemeLibrary(engine::Scene& scene, const GameCatalogue& catalogue)
    : _scene(scene), _defaultTheme(catalogue.defaultTheme)
{
    _holder = &scene.CreateNode("ThemeTemplates");
    // Whatever is built later hangs below this node, so one switch keeps the templates from being
    // drawn or updated.
    _holder->SetActive(false);
    // Only the look is made now: the models wait until a theme is first wanted.
    for (const ThemeDefinition& definition : catalogue.themes) {
        // Theme ids must be unique: a repeated id would land in the same entry and append its
        // rewards to those already there, upsetting the pairing by position that BuildTheme relies
        // on.
        ThemeEntry& entry = _themes[definition.id];
        entry.definition = definition;
        const ThemeLook& look = GetThemeLook(definition.id);
        entry.materials = models::MakeThemeMaterials(look);
        ThemeData& data = entry.data;
        data._id = definition.id;
        data._nameId = definition.nameId;
        data._noDecorationWeight = definition.noDecorationWeight;
        data._waterMaterial = entry.materials.sea;
        data._tileMaterial = entry.materials.lit;
        data.volumeProfile = std::make_shared<engine::PostProcessProfile>(look.post);
        // The data points back at this library, so the library has to stay at the same address
        // while the data is in use.
        data._maker = this;
        for (const RewardDefinition& definitionReward : definition.rewards) {
            // Each reward has its own allocation, so its address holds while the vector grows.
            // They are added in the definition's order, which BuildTheme counts on, and their
            // lists stay empty until the models are made.
            auto reward = std::make_unique<ThemeRewardData>();
            reward->_id = definitionReward.id;
            reward->_type = static_cast<ThemeRewardType>(definitionReward.type);
            reward->_theme = &data;
            entry.rewards.push_back(std::move(reward));
        }
    }
    for (const WorldData& world : catalogue.worlds) {
        const auto theme = _themes.find(world.theme);
        if (theme == _themes.end()) {
            // A world whose theme is unknown gets no record in either table, so both lookups by
            // world id answer null for it.
            continue;
        }
        AllowedRewardsData& rewards = _allowedRewards[world.id];
        for (const std::string& id : world.allowedRewards) {
            // Reward ids the theme does not have are dropped without notice: a world allowing two
            // ids of which one is known ends up with one entry. The others keep their order.
            if (const ThemeRewardData* reward = Reward(world.theme, id)) {
                rewards.entries.push_back(reward);
            }
        }
        // Only the ids are stored for now, with an empty list of templates beside them. The ids
        // stay through a release, so the list can be filled again at each build.
        _allowedDecorations[world.id] = {&theme->second.data, world.allowedDecorations, {}};
    }
}

// The templates belong to the scene and go with it; a library may be dropped before or
// after its scene without touching it.
ThemeLibrary::~ThemeLibrary() = default;

void ThemeLibrary::Prepare(const ThemeData& theme)
{
    if (ThemeEntry* entry = EntryOf(theme)) {
        Prepare(*entry);
    }
}

void ThemeLibrary::Complete(const ThemeData& theme)
{
    if (ThemeEntry* entry = EntryOf(theme)) {
        Complete(*entry);
    }
}

// Null pointers in the list are skipped, and an empty list releases every built theme.
void ThemeLibrary::KeepOnly(std::span<const ThemeData* const> themes)
{
    for (auto& [id, entry] : _themes) {
        const bool kept = std::any_of(themes.begin(), themes.end(), [&](const ThemeData* theme) { return theme && theme->Id() == id; });
        // A theme whose meshes are still being made has no root yet and is left alone; its result
        // waits for a later Complete.
        if (!kept && entry.root) {
            Release(entry);
        }
    }
}

ThemeLibrary::ThemeEntry* ThemeLibrary::EntryOf(const ThemeData& theme)
{
    // Matching by id rather than by address lets a copy of a ThemeData reach the library's own
    // entry.
    const auto it = _themes.find(theme.Id());
    return it == _themes.end() ? nullptr : &it->second;
}

void ThemeLibrary::Prepare(ThemeEntry& entry)
{
    // A valid future means the work has been started and not yet collected; a model set means it
    // was collected. After a release neither holds, so the next call starts afresh.
    if (entry.models || entry.making.valid()) {
        return;
    }
    // The meshes are most of the work and need nothing of the scene: they are made on a worker
    // (where there are threads) while the game goes on.
    const std::launch policy = engine::ThreadPool::ThreadsAvailable() ? std::launch::async : std::launch::deferred;
    // The id and the materials are captured by value, so the worker never reads the entry while
    // the game uses it. With the async policy the future's destructor waits for the worker, so
    // dropping the library midway blocks until the meshes are done. With the deferred policy
    // nothing runs until Complete calls get().
    entry.making = std::async(policy, [id = entry.definition.id, materials = entry.materials] {
        return std::make_unique<models::ThemeModelSet>(GetThemeLook(id), materials);
    });
}

void ThemeLibrary::Complete(ThemeEntry& entry)
{
    entry.data._made = true;
    if (entry.root) {
        return;  // asked again through a copy of the theme
    }
    // Does nothing if the work is already under way; otherwise it starts it now, so the get()
    // below has a valid future to wait on.
    Prepare(entry);
    // Blocks until the meshes are ready and passes on any exception from making them. Calling
    // Prepare well ahead is what keeps this wait short.
    entry.models = entry.making.get();
    BuildTheme(entry);
    // Several worlds can share a theme, so all are checked. This has to follow BuildTheme, because
    // the decoration templates need the entry's root and models.
    for (auto& [worldId, world] : _allowedDecorations) {
        if (world.theme != &entry.data) {
            continue;
        }
        for (const std::string& id : world.ids) {
            // Ids the theme does not define are skipped. For the others the template made by
            // BuildTheme is found again by name, so a world's list and the theme's list point at
            // the same node.
            if (const DecorationDefinition* decoration = entry.definition.FindDecoration(id)) {
                world.allowed.entries.emplace_back(DecorationTemplate(entry, *decoration), decoration->weight);
            }
        }
    }
}

void ThemeLibrary::Release(ThemeEntry& entry)
{
    // The templates go with the frame; copies made of them share the meshes and keep them.
    _scene.Destroy(*entry.root);
    // A null root is what marks the theme as not built, for both KeepOnly and Complete.
    entry.root = nullptr;
    entry.models.reset();
    ThemeData& data = entry.data;
    // Each list cleared from here on holds pointers into the tree just destroyed, and would dangle
    // if it were kept. Any new list filled by BuildTheme has to be emptied here as well.
    data._tileVariants.clear();
    data._tilePathVariants.clear();
    data._decorationEntries.clear();
    data._agentTemplates = {};
    data._made = false;
    // The reward objects themselves stay, since worlds and callers keep pointers to them; only
    // their contents go.
    for (const std::unique_ptr<ThemeRewardData>& reward : entry.rewards) {
        reward->_decorationEntries.clear();
        reward->_objects.clear();
        reward->_agents.clear();
        reward->_particleSystem = nullptr;
    }
    for (auto& [worldId, world] : _allowedDecorations) {
        if (world.theme == &data) {
            world.allowed.entries.clear();
        }
    }
}

// Expects entry.models to be set and the lists to be empty, since it only appends to them. The
// root is made first because the template helpers search and add among its children.
void ThemeLibrary::BuildTheme(ThemeEntry& entry)
{
    const ThemeDefinition& definition = entry.definition;
    const models::ThemeModelSet& set = *entry.models;
    const models::ThemeMaterials& materials = set.Materials();
    entry.root = &_scene.CreateNode("Theme_" + definition.id, _holder);

    ThemeData& data = entry.data;
    engine::Node& tiles = _scene.CreateNode("TileModels", entry.root);
    for (const ModelRecipe& recipe : set.Tiles()) {
        engine::Node& root = _scene.CreateNode(recipe.name, &tiles);
        auto& variant = root.Add<GameTileVariant>();
        auto& path = root.Add<GameTilePath>();
        SetPath(path, recipe.path);
        variant.path = &path;
        engine::Node& body = _scene.CreateNode("Body", &root);
        engine::MeshRenderer& bodyRenderer = AddRenderer(body, recipe.body, materials.lit);
        bodyRenderer.shadowMesh = recipe.shadow;
        variant.body = &bodyRenderer;
        variant.boardBody = recipe.body;
        variant.ringBody = recipe.ringBody;
        // Only the body turns, and the water and sparkles hang below it, so they turn along. The
        // path sits on the root and keeps its curve in the unturned frame.
        variant.SetRotateTarget(&body);
        if (recipe.water) {
            engine::Node& water = _scene.CreateNode("Water", &body);
            // Waterways count from 1 and the material arrays from 0, so waterway 3 uses index 2. A
            // recipe with water must therefore name a waterway of at least 1.
            const auto w = static_cast<std::size_t>(recipe.waterway - 1);
            engine::MeshRenderer& renderer = AddRenderer(water, recipe.water, materials.water[w]);
            renderer.castShadows = false;
            if (recipe.effect == ModelEffect::ColorPulse) {
                variant.effectType = GameTileVariant::EffectType::ColorPulse;
                variant.pulseRenderer = &renderer;
                // The glow material is only stored here; the renderer starts with the ordinary
                // water material of the same waterway.
                variant.pulseMaterial = materials.glow[w];
            } else if (recipe.effect == ModelEffect::Particles) {
                AddSpringSparkles(_scene, body, recipe.waterway, variant);
            }
        }
        data._tileVariants.push_back(&variant);
    }
    engine::Node& paths = _scene.CreateNode("PathModels", entry.root);
    for (const ModelRecipe& recipe : set.Paths()) {
        engine::Node& root = _scene.CreateNode(recipe.name, &paths);
        auto& variant = root.Add<GameTilePathVariant>();
        auto& path = root.Add<GameTilePath>();
        SetPath(path, recipe.path);
        variant.path = &path;
        // A path model turns as a whole, so its body is drawn by the root itself and no separate
        // turning node is needed.
        AddRenderer(root, recipe.body, materials.lit);
        engine::Node& water = _scene.CreateNode("Water", &root);
        AddRenderer(water, recipe.water, materials.water[static_cast<std::size_t>(recipe.waterway - 1)]).castShadows = false;
        data._tilePathVariants.push_back(&variant);
    }
    for (const DecorationDefinition& decoration : definition.decorations) {
        data._decorationEntries.emplace_back(DecorationTemplate(entry, decoration), decoration.weight);
    }
    // The creatures that swim the waterways.
    for (std::size_t i = 0; i < data._agentTemplates.size(); ++i) {
        // Slot 0 holds the creature of waterway 1, hence the added one.
        data._agentTemplates[i] = WaterwayCreatureTemplate(entry, static_cast<int>(i) + 1);
    }

    for (std::size_t r = 0; r < definition.rewards.size(); ++r) {
        const RewardDefinition& definitionReward = definition.rewards[r];
        // Definition and record are matched by position; the constructor made one record for each
        // reward in this same order.
        ThemeRewardData* reward = entry.rewards[r].get();
        for (const DecorationDefinition& decoration : definitionReward.decorations) {
            // A reward that uses a model and size the theme already has shares that template, but
            // keeps its own weight.
            reward->_decorationEntries.emplace_back(DecorationTemplate(entry, decoration), decoration.weight);
        }
        for (const std::string& object : definitionReward.objects) {
            reward->_objects.push_back(WorldObjectTemplate(entry, object));
        }
        for (const std::string& agent : definitionReward.agents) {
            reward->_agents.push_back(CreatureTemplate(entry, agent));
        }
        // Without an effect name the reward's particle pointer simply stays null.
        if (!definitionReward.particles.empty()) {
            reward->_particleSystem = ParticleTemplate(entry, definitionReward.particles);
        }
    }
}

const GameTileDecoration* ThemeLibrary::DecorationTemplate(ThemeEntry& entry, const DecorationDefinition& decoration)
{
    // One template per model and size: the pools key on the template's name.
    const std::string name = decoration.model + "_" + std::to_string(decoration.size);
    for (std::size_t i = 0; i < entry.root->ChildCount(); ++i) {
        engine::Node& child = entry.root->Child(i);
        if (child.Name() == name) {
            return child.Get<GameTileDecoration>();
        }
    }
    engine::Node& node = _scene.CreateNode(name, entry.root);
    auto& component = node.Add<GameTileDecoration>();
    // SetSize clamps to 1..6 while the name and the mesh use the number as given, so the
    // catalogue's sizes have to lie in that range for the three to agree.
    component.SetSize(decoration.size);
    // Small round things look best at any angle; larger ones follow the sides they cover.
    component.SetRandomRotation(decoration.size == 1 && decoration.model != "fence" && decoration.model != "banner");
    AddRenderer(node, entry.models->Decoration(decoration.model, decoration.size), entry.models->Materials().lit);
    return &component;
}

const WorldStaticObject* ThemeLibrary::WorldObjectTemplate(ThemeEntry& entry, const std::string& model)
{
    // The prefix keeps names apart under the shared root. Without it an object and a creature of
    // the same model name would find each other's node, and the component asked for would not be
    // on it.
    const std::string name = "Object_" + model;
    for (std::size_t i = 0; i < entry.root->ChildCount(); ++i) {
        if (entry.root->Child(i).Name() == name) {
            return entry.root->Child(i).Get<WorldStaticObject>();
        }
    }
    engine::Node& node = _scene.CreateNode(name, entry.root);
    auto& object = node.Add<WorldStaticObject>();
    const bool tall = model == "lighthouse" || model == "sea_stack" || model == "basalt_spire";
    // Tall models, palm_islet and iceberg get 1, everything else 0. Being tall also decides the
    // centring and the narrower scale range below: a palm_islet gets 1 but is not centred and
    // varies from 0.7 to 1.3, a lighthouse only from 0.9 to 1.1.
    object._placeOnEdgeRing = tall ? 1 : (model == "palm_islet" || model == "iceberg" ? 1 : 0);
    object._randomRotation = true;
    object._centerOnTile = tall;
    object._scaleRange = RangeCurve(engine::AnimationCurve::Linear(), tall ? 0.9f : 0.7f, tall ? 1.1f : 1.3f);
    AddRenderer(node, entry.models->WorldObject(model), entry.models->Materials().lit);
    return &object;
}

engine::Node* ThemeLibrary::ParticleTemplate(ThemeEntry& entry, const std::string& effect)
{
    // Unlike the other reward templates this one is not looked up first, so two rewards with the
    // same effect each get a node of their own.
    engine::Node& node = _scene.CreateNode("Particles_" + effect, entry.root);
    // Bubbles start just below the board's level and rise; the other effects start four units up
    // and spread or drift from there.
    node.SetLocalPosition({0.0f, effect == "bubbles" ? -0.1f : 4.0f, 0.0f});
    ConfigureAmbient(node.Add<engine::ParticleSystem>(), effect);
    return &node;
}

engine::Node* ThemeLibrary::CreatureTemplate(ThemeEntry& entry, const std::string& model)
{
    // Rewards that name the same creature share one template, found by this name.
    const std::string name = "Creature_" + model;
    for (std::size_t i = 0; i < entry.root->ChildCount(); ++i) {
        if (entry.root->Child(i).Name() == name) {
            return &entry.root->Child(i);
        }
    }
    engine::Node& node = _scene.CreateNode(name, entry.root);
    AddRenderer(node, entry.models->Creature(model), entry.models->Materials().lit);
    return &node;
}

engine::Node* ThemeLibrary::WaterwayCreatureTemplate(ThemeEntry& entry, int waterway)
{
    engine::Node& node = _scene.CreateNode("WaterwayCreature_" + std::to_string(waterway), entry.root);
    // No shadow: the shadow map is kept while no caster moves, and a swimming creature would
    // redraw every tile's shadow each frame for a speck on the water no one sees.
    AddRenderer(node, entry.models->WaterwayCreature(waterway), entry.models->Materials().lit).castShadows = false;
    engine::Node& wake = _scene.CreateNode("Wake", &node);
    // The creature faces along +z, so the negative offset puts the foam behind it. As a child of
    // the creature, the wake is copied along with it.
    wake.SetLocalPosition({0.0f, 0.01f, -models::WaterwayCreatureStern});
    ConfigureWake(wake.Add<engine::ParticleSystem>(), waterway);
    return &node;
}

// Looks up the record without building anything, so its template lists may still be empty. The
// pointer itself stays good when the models are released.
const ThemeData* ThemeLibrary::Theme(const std::string& themeId) const
{
    const auto it = _themes.find(themeId);
    return it == _themes.end() ? nullptr : &it->second.data;
}

const ThemeRewardData* ThemeLibrary::Reward(const std::string& themeId, const std::string& rewardId) const
{
    // As with Theme, nothing is built here, which lets the constructor use this before any model
    // exists. An unknown theme and an unknown reward both give null.
    const auto it = _themes.find(themeId);
    if (it == _themes.end()) {
        return nullptr;
    }
    for (const auto& reward : it->second.rewards) {
        if (reward->Id() == rewardId) {
            return reward.get();
        }
    }
    return nullptr;
}

const AllowedRewardsData* ThemeLibrary::AllowedRewards(std::int32_t worldId) const
{
    const auto it = _allowedRewards.find(worldId);
    return it == _allowedRewards.end() ? nullptr : &it->second;
}

const AllowedThemeDecorationsData* ThemeLibrary::AllowedDecorations(std::int32_t worldId) const
{
    const auto it = _allowedDecorations.find(worldId);
    if (it == _allowedDecorations.end()) {
        return nullptr;
    }
    // The list is filled only when the theme is completed, so this has to come before it is handed
    // out; it may wait for the meshes. Releasing the theme later empties the same list, so callers
    // should ask again rather than keep what it held.
    it->second.theme->Complete();
    return &it->second.allowed;
}

const models::ThemeModelSet* ThemeLibrary::Models(const std::string& themeId) const
{
    const auto it = _themes.find(themeId);
    if (it == _themes.end()) {
        return nullptr;
    }
    // Completing first makes sure there is a model set to return. The pointer is good only until
    // the theme is released, since that destroys the set.
    it->second.data.Complete();
    return it->second.models.get();
}

}  // namespace tuko
