/*
 * Builds one board tile's visuals from puzzle data and animates them. Initialize releases the old
 * models, draws new ones from the model source, parents them under the tile's node and records the
 * resting positions of path and decoration renderers. The motion methods then tween the node for
 * height and position, and the tile model for vertical scale. They share _isTweening, which Nudge
 * checks before starting, and the stored tween handles, which let a new motion replace the one
 * before it. Highlighting runs separately as a material swap plus an endless pulse, so Clear ends
 * it before the models are let go.
 */
#include "board/GameTile.h"

#include <cmath>

#include "board/GameTileDecoration.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/ITileModelSource.h"
#include "board/TileModelChoice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/GameLoop.h"
#include "foundation/RandomSource.h"
#include "puzzle/Tile.h"

namespace tuko {
namespace {

// Lives for the whole program, so TileSettings can return a reference to it when a tile has no
// settings of its own.
const GameTileSettings kDefaultTileSettings;

void ResetLocalPose(engine::Node& node)
{
    // Models are reused with whatever pose they last had, such as a Y scale left by Select, so
    // position, rotation and scale are all overwritten. The quaternion takes w first, which makes
    // this one the identity.
    node.SetLocalPosition(glm::vec3(0.0f));
    node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    node.SetLocalScale(glm::vec3(1.0f));
}

// Yaw of a node's forward axis, degrees, clockwise from +z seen from above.
float YawOf(const engine::Node& node)
{
    // Facing +z gives 0 and facing +x gives 90. A view straight down has x and z at zero and also
    // gives 0.
    const glm::vec3 f = node.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

// A clone takes over just the model source and the settings. The puzzle tile, models and tweens
// belong to each instance and are set up by Initialize and the motion methods.
GameTile::GameTile(const GameTile& other)
    : Cloneable(other), modelSource(other.modelSource), _settings(other._settings)
{
}

const GameTileSettings& GameTile::TileSettings() const { return _settings ? *_settings : kDefaultTileSettings; }

void GameTile::OnCreate()
{
    // The callbacks capture this, so each clone makes its own here; taking them over in the copy
    // constructor would leave them pointing at the tile it was cloned from.
    Cloneable::OnCreate();
    _onTileSelected = [this] { OnTileSelected(); };
    _onTweenComplete = [this] { _isTweening = false; };
}

void GameTile::OnDestroy()
{
    // The pulse is an endless coroutine that uses this object, so it has to end before the tile
    // goes away.
    _highlightSequence.Stop();
    Cloneable::OnDestroy();
}

// Can be called again on a tile already in use. The tile and modelSource must not be null, as both
// are dereferenced unchecked. A null goalsSet gives a tile without decorations and with ring
// detail switched on.
void GameTile::Initialize(Tile* tile, int variant, std::array<bool, 3>* goalsSet, RandomSource& rng)
{
    engine::Node& node = GetNode();
    _tile = tile;
    _isTweening = false;
    // Old tweens go before the rebuild, or a swap begun for the previous content could still move
    // the node and run its callback.
    engine::KillTweensOf(node);
    Clear();

    const TileModelChoice choice = ChooseTileModels(*tile, variant, goalsSet);
    _contentRenderers.clear();
    _contentPositions.clear();

    if (choice.hasPath2) {
        _path2Variant = choice.path2Variant;
        _path2Instance = modelSource->GetGameTilePathVariantInstance(choice.path2Variant);
        if (_path2Instance) {
            engine::Node& model = _path2Instance->GetNode();
            model.SetParent(&node, false);
            model.SetLocalPosition(glm::vec3(0.0f));
            model.SetLocalScale(glm::vec3(1.0f));
            _path2Instance->SetRotation(choice.path2Angle);
            AddContentRenderers(model);
        }
    }
    if (choice.hasPath3) {
        _path3Variant = choice.path3Variant;
        _path3Instance = modelSource->GetGameTilePathVariantInstance(choice.path3Variant);
        if (_path3Instance) {
            engine::Node& model = _path3Instance->GetNode();
            model.SetParent(&node, false);
            model.SetLocalPosition(glm::vec3(0.0f));
            model.SetLocalScale(glm::vec3(1.0f));
            _path3Instance->SetRotation(choice.path3Angle);
            AddContentRenderers(model);
        }
    }

    if (goalsSet && tile->GoalValue == 0) {
        // Every maximal run of neighbouring empty sides is decorated once, starting just after water.
        int start = 0;
        // A run can wrap past side 5, so the walk must begin at a run's first side. With sides 5,
        // 0 and 1 empty, start becomes 5 and the loop meets one run of three ending at side 1;
        // starting at 0 would split it in two. If nothing matches, 0 is already right: the sides
        // are all empty, all filled, or the single run begins at side 0.
        for (int d = 1; d <= 5; ++d) {
            if (tile->GetDirectionValue(d - 1) != 0 && tile->GetDirectionValue(d) == 0) {
                start = d;
                break;
            }
        }
        int run = 0;
        for (int k = 0; k <= 5; ++k) {
            const int side = (start + k) % 6;
            if (tile->GetDirectionValue(side) == 0) {
                ++run;
                // The last step has no filled side after it to close the run, so it is placed
                // here. With all six sides empty this gives one run of 6 ending at side 5.
                if (k == 5) {
                    PlaceDecorationRun(run, side, rng);
                }
            } else {
                if (k > 0 && run > 0) {
                    PlaceDecorationRun(run, (start + k - 1) % 6, rng);
                }
                run = 0;
            }
        }
    }

    _tileVariant = choice.tileVariant;
    _tileInstance = modelSource->GetGameTileVariantInstance(choice.tileVariant);
    if (_tileInstance) {
        engine::Node& model = _tileInstance->GetNode();
        // Scale tweens target the model's node rather than the tile's, so the kill at the top of
        // Initialize misses them. One left from earlier use would overwrite the pose reset below.
        engine::KillTweensOf(model);
        _tileInstance->SetEffectsActive(false);
        _tileInstance->SetRingDetail(goalsSet == nullptr);
        model.SetParent(&node, false);
        ResetLocalPose(model);
        _tileInstance->SetRotation(choice.tileAngle);
    }

    // Taken once everything is parented and placed, in the same order as _contentRenderers,
    // because PunchTileContent pairs the two lists by index and returns each piece to this height.
    for (engine::MeshRenderer* renderer : _contentRenderers) {
        _contentPositions.push_back(renderer->GetNode().LocalPosition());
    }
    RefreshRenderers();
}

// Fills a run of empty sides backwards from endSide, each decoration using up as many sides as its
// Size. For a run of 3 ending at side 1, draws of size 2 and then 1 are turned to 60 and -60
// degrees, the latter being side 5.
void GameTile::PlaceDecorationRun(int size, int endSide, RandomSource& rng)
{
    engine::Node& node = GetNode();
    const std::vector<GameTileDecoration*> drawn = modelSource->GetGameTileDecorations(size, rng);
    int d = endSide;
    for (GameTileDecoration* decoration : drawn) {
        if (!decoration) {
            continue;
        }
        engine::Node& model = decoration->GetNode();
        _decorations.push_back(decoration);
        AddContentRenderers(model);
        model.SetParent(&node, false);
        model.SetLocalPosition(glm::vec3(0.0f));
        if (decoration->LockRotation()) {
            model.SetLocalRotation(engine::Node::EulerRotation(decoration->OverrideRotation()));
        } else if (decoration->RandomRotation()) {
            model.SetLocalRotation(YawRotation(360.0f * static_cast<float>(rng.NextDouble())));
        } else {
            model.SetLocalRotation(YawRotation(60.0f * static_cast<float>(d)));
        }
        // A single-side decoration is also pushed 0.6 units out towards its side. This follows d
        // even when the rotation was locked or random.
        if (decoration->Size() == 1) {
            model.SetLocalPosition(YawRotation(60.0f * static_cast<float>(d)) * glm::vec3(0.0f, 0.0f, 0.6f));
        }
        d -= decoration->Size();
    }
}

void GameTile::AddContentRenderers(engine::Node& node)
{
    for (engine::MeshRenderer* renderer : node.GetAllInChildren<engine::MeshRenderer>(true)) {
        _contentRenderers.push_back(renderer);
    }
}

void GameTile::RefreshRenderers()
{
    // The models change with every build; the show effect switches the ones in use now.
    _renderers.clear();
    for (engine::MeshRenderer* renderer : GetNode().GetAllInChildren<engine::MeshRenderer>(false)) {
        _renderers.push_back(renderer);
    }
    // Applies the tile's current show state to the new renderers, so a tile that is hiding or
    // hidden does not reappear because its models changed.
    SetActive(State() < TransitionState::HideStart);
}

void GameTile::Clear()
{
    // A pulse must not keep writing to models that go back to their pools.
    Highlight(false);
    _highlightRenderers.clear();
    // Must come after Highlight(false), which finds the renderers through _tileInstance to give
    // them back their default material.
    _tileInstance = nullptr;
    _path2Instance = nullptr;
    _path3Instance = nullptr;
    _decorations.clear();
    _contentRenderers.clear();
    _contentPositions.clear();
    _renderers.clear();
    StopFloaty();
}

void GameTile::StopFloaty()
{
    _floatyTween.Kill();
    _floatyTween = {};
    // OnTileSelected tests this flag, so a rise that completes after this call does not start the
    // hover.
    _doTheFloaty = false;
}

// Reaches just the two stored tweens; shakes, nudges and content bounces are not stored and carry
// on.
void GameTile::KillMotion()
{
    _moveTween.Kill();
    _scaleTween.Kill();
    _moveTween = {};
    _scaleTween = {};
}

void GameTile::Select()
{
    const GameTileSettings& s = TileSettings();
    engine::Node& node = GetNode();
    KillMotion();
    _isTweening = true;
    _doTheFloaty = true;
    // The duration shrinks with the height already gained: a tile at half of AscendHeight gets
    // half of AscendDuration. AscendHeight must not be zero, here and in the descents.
    const float t = s.AscendDuration * (1.0f - node.LocalPosition().y / s.AscendHeight);
    _moveTween = engine::BlendableMoveLocalBy(node, glm::vec3(0.0f, s.AscendHeight, 0.0f), t).SetEase(s.AscendEase);
    if (_tileInstance) {
        _scaleTween = engine::ScaleLocalY(_tileInstance->GetNode(), s.TileTargetYScale, t)
                          .SetEase(s.AscendEase)
                          .OnComplete(_onTileSelected);
    } else {
        // Without a model there is nothing to scale, so an empty tween of the same length stands
        // in to call OnTileSelected on time. Its target is the node, so killing the node's tweens
        // ends it too.
        _scaleTween = engine::TweensOf(node)
                          .To([] { return 0.0f; }, [](float) {}, 1.0f, t)
                          .SetTarget(&node)
                          .OnComplete(_onTileSelected);
    }
    PunchTileContent(t + s.ContentPunchDelay);
}

void GameTile::OnTileSelected()
{
    _isTweening = false;
    if (!_doTheFloaty) {
        return;
    }
    const GameTileSettings& s = TileSettings();
    // Loops without end until StopFloaty kills it.
    _floatyTween = engine::BlendableMoveLocalBy(GetNode(), glm::vec3(0.0f, s.FloatyAmount, 0.0f), s.FloatyDuration)
                       .SetEase(s.FloatyCurve)
                       .SetLoops(-1);
}

void GameTile::Deselect()
{
    const GameTileSettings& s = TileSettings();
    engine::Node& node = GetNode();
    StopFloaty();
    KillMotion();
    _isTweening = true;
    // Time is proportional to the height left, so a tile at a quarter of AscendHeight takes a
    // quarter of DescendDuration. The move goes to an absolute 0, which also removes any hover
    // offset.
    const float t = s.DescendDuration * (node.LocalPosition().y / s.AscendHeight);
    _moveTween = engine::MoveLocalY(node, 0.0f, t).SetEase(s.DescendEase).OnComplete(_onTweenComplete);
    if (_tileInstance) {
        _scaleTween = engine::ScaleLocalY(_tileInstance->GetNode(), 1.0f, t).SetEase(s.DescendEase);
    }
}

void GameTile::Shake()
{
    const GameTileSettings& s = TileSettings();
    _isTweening = true;
    // Turned with the view, so the shake reads the same on screen however the board is turned.
    float yaw = 0.0f;
    if (const engine::Node* camera = GameLoop::WorldCamera()) {
        yaw = YawOf(*camera);
    }
    const glm::vec3 offset = YawRotation(yaw) * s.ShakeStrength;
    // A relative move, so it adds to the node's position instead of setting it.
    engine::BlendableMoveLocalBy(GetNode(), offset, s.ShakeDuration).SetEase(s.ShakeEase).OnComplete(_onTweenComplete);
}

void GameTile::Nudge()
{
    const GameTileSettings& s = TileSettings();
    // A nudge is dropped, not queued, while the tile is moving. A duration of zero or less turns
    // nudges off.
    if (_isTweening || s.NudgeDuration <= 0.0f) {
        return;
    }
    _isTweening = true;
    engine::BlendableMoveLocalBy(GetNode(), glm::vec3(0.0f, -s.NudgeDepth, 0.0f), s.NudgeDuration)
        .SetEase(s.NudgeEase)
        .OnComplete(_onTweenComplete);
}

// Travels at AscendHeight and then descends, whereas SinkTowards passes below the board. The
// second component of position is the node's local z.
void GameTile::SwapTowards(glm::vec2 position, SwapCallback onSwapComplete)
{
    const GameTileSettings& s = TileSettings();
    engine::Node& node = GetNode();
    StopFloaty();
    KillMotion();
    _isTweening = true;
    // The lambda is mutable so the callback can be moved on into the second stage. That stage is
    // stored in _moveTween as well, so KillMotion can stop the swap in either half.
    _moveTween = engine::MoveLocal(node, glm::vec3(position.x, s.AscendHeight, position.y), s.SwapDuration)
                     .SetEase(s.SwapEase)
                     .OnComplete([this, onSwapComplete = std::move(onSwapComplete)]() mutable {
                         const GameTileSettings& settings = TileSettings();
                         engine::Node& self = GetNode();
                         const float t = settings.DescendDuration * (self.LocalPosition().y / settings.AscendHeight);
                         if (_tileInstance) {
                             _scaleTween = engine::ScaleLocalY(_tileInstance->GetNode(), 1.0f, t).SetEase(settings.DescendEase);
                         }
                         _moveTween = engine::MoveLocalY(self, 0.0f, t)
                                          .SetEase(settings.DescendEase)
                                          .OnComplete([this, done = std::move(onSwapComplete)] {
                                              // Cleared before the callback runs, so a motion
                                              // started from inside it keeps its own flag.
                                              _isTweening = false;
                                              if (done) {
                                                  done();
                                              }
                                          });
                     });
}

void GameTile::SinkTowards(glm::vec2 position, SwapCallback onSwapComplete)
{
    const GameTileSettings& s = TileSettings();
    engine::Node& node = GetNode();
    StopFloaty();
    KillMotion();
    _isTweening = true;
    _moveTween = engine::MoveLocalY(node, -s.AscendHeight, s.SwapDuration)
                     .SetEase(s.AscendEase)
                     .OnComplete([this, position, onSwapComplete = std::move(onSwapComplete)]() mutable {
                         const GameTileSettings& settings = TileSettings();
                         engine::Node& self = GetNode();
                         // The sideways jump happens while the tile is fully sunk; the visible
                         // motion is purely vertical.
                         self.SetLocalPosition(glm::vec3(position.x, -settings.AscendHeight, position.y));
                         _moveTween = engine::MoveLocalY(self, 0.0f, settings.DescendDuration)
                                          .SetEase(settings.AscendEase)
                                          .OnComplete([this, done = std::move(onSwapComplete)] {
                                              _isTweening = false;
                                              if (done) {
                                                  done();
                                              }
                                          });
                         // Started together with the rise and delayed by its length, so the
                         // content bounces around the time the tile arrives.
                         PunchTileContent(std::abs(settings.DescendDuration + settings.ContentPunchDelay));
                     });
}

void GameTile::PunchTileContent(float delay)
{
    const GameTileSettings& s = TileSettings();
    const float height = s.ContentPunchHeight;
    if (height <= 0.0f) {
        return;  // the bounce's timing is undefined without a height
    }
    for (std::size_t i = 0; i < _contentRenderers.size() && i < _contentPositions.size(); ++i) {
        engine::MeshRenderer* renderer = _contentRenderers[i];
        engine::Node& content = renderer->GetNode();
        const engine::Bounds bounds = renderer->WorldBounds();
        const float size = bounds.Empty() ? 0.0f : glm::length(bounds.max - bounds.min);
        const float extra = size * s.ContentPunchHeightSizeMultiplier;
        // Larger content jumps higher, and k stretches the durations to match. A height of 0.5
        // with 0.25 extra gives k = 1.5, so the jump takes half as long again.
        const float k = (height + extra) / height;
        const float restY = _contentPositions[i].y;

        engine::NewSequence(content)
            .Append(engine::MoveLocalY(content, height + extra, k * s.ContentAscendDuration).SetEase(s.ContentPunchAscendEase))
            .Append(engine::MoveLocalY(content, restY, k * s.ContentDescendDuration).SetEase(s.ContentPunchDescendEase))
            .SetDelay(delay);
        // Same delay and durations as the move above, which keeps the stretch in step with the
        // jump.
        engine::NewSequence(content)
            .Append(engine::ScaleLocalY(content, s.ContentPunchScale, k * s.ContentAscendDuration).SetEase(s.ContentScaleAscendEase))
            .Append(engine::ScaleLocalY(content, 1.0f, k * s.ContentDescendDuration).SetEase(s.ContentScaleDescendEase))
            .SetDelay(delay);
    }
}

// Covers the tile model alone; paths and decorations keep their materials during a highlight.
std::vector<engine::MeshRenderer*> GameTile::HighlightRenderers() const
{
    if (!_tileInstance) {
        return {};
    }
    return _tileInstance->GetNode().GetAllInChildren<engine::MeshRenderer>(true);
}

void GameTile::Highlight(bool value)
{
    const GameTileSettings& s = TileSettings();
    std::vector<engine::MeshRenderer*> renderers = HighlightRenderers();
    for (engine::MeshRenderer* renderer : renderers) {
        // Just renderers that use exactly the default material are switched, and the way back
        // tests for the highlight material, so parts with other materials are left alone.
        if (value && s.DefaultMaterial && renderer->SharedMaterial() == s.DefaultMaterial) {
            renderer->SetSharedMaterial(s.HighlightMaterial);
        } else if (!value && s.HighlightMaterial && renderer->SharedMaterial() == s.HighlightMaterial) {
            renderer->SetSharedMaterial(s.DefaultMaterial);
        }
    }
    if (value) {
        // Asking for a highlight twice keeps the running pulse. Its renderers are remembered
        // because Lock may replace _tileInstance before the pulse ends, and the property blocks
        // must be cleared on the ones it wrote to.
        if (!_highlightSequence.Running()) {
            _highlightRenderers = renderers;
            _highlightSequence = Loop().GetSequencer().Start(HighlightPulse(renderers));
        }
    } else if (_highlightSequence.Running()) {
        _highlightSequence.Stop();
        _highlightSequence = {};
        for (engine::MeshRenderer* renderer : _highlightRenderers) {
            renderer->ClearPropertyBlock();
        }
        _highlightRenderers.clear();
    }
}

// Never finishes by itself; Highlight(false) or OnDestroy stops it. The list is taken by value so
// the coroutine keeps its own copy between frames.
engine::Sequence GameTile::HighlightPulse(std::vector<engine::MeshRenderer*> renderers)
{
    const float speed = TileSettings().HighlightSpeed;
    engine::PropertySet block;
    // Minus half pi, where the sine is -1, so the opacity starts at 0 and swells to 1 instead of
    // jumping in halfway. One full cycle takes 2 pi / speed of clock time.
    float t = -1.5707964f;
    for (;;) {
        block.SetFloat(engine::ShaderIds::Opacity, 0.5f + 0.5f * std::sin(t));
        for (engine::MeshRenderer* renderer : renderers) {
            renderer->SetPropertyBlock(block);
        }
        co_await engine::NextFrame();
        t += Loop().GetClock().DeltaTime() * speed;
    }
}

void GameTile::Lock(GameTileVariant* variant)
{
    // Read before _tileInstance is replaced, so the new model keeps the old one's rotation. With
    // no old model it is 0, and a null variant simply leaves the tile without a model.
    const float angle = _tileInstance ? _tileInstance->GetRotation() : 0.0f;
    _tileInstance = variant;
    if (!variant) {
        return;
    }
    engine::Node& model = variant->GetNode();
    model.SetParent(&GetNode(), false);
    ResetLocalPose(model);
    variant->SetRotation(angle);
    RefreshRenderers();
}

}  // namespace tuko
