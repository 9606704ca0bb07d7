/*
 * Turns a tile model and switches its waterway effect. SetRotation gives the rotate target and the
 * water curve one angle, SetEffectsActive drives the single effect that effectType names, and
 * OnCloned points a copy's links at its own parts so that it doesn't drive its template's.
 */
#include "board/GameTileVariant.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"

namespace tuko {

void GameTileVariant::SetRotation(float angle)
{
    // Kept even without a path or rotate target, so GetRotation reports the last angle asked for.
    _rotationAngle = angle;
    const glm::quat q = YawRotation(angle);
    if (path) {
        path->SetRotation(q);
    }
    if (_rotateTarget) {
        _rotateTarget->SetLocalRotation(q);
    }
}

void GameTileVariant::SetEffectsActive(bool value)
{
    switch (effectType) {
    case EffectType::ColorPulse:
        if (!pulseRenderer) {
            return;
        }
        // Remembered once, so repeated switching always returns to the model's own look.
        if (!_origMat) {
            _origMat = pulseRenderer->SharedMaterial();
        }
        pulseRenderer->SetSharedMaterial(value ? pulseMaterial : _origMat);
        break;
    case EffectType::Particles:
        if (!ps) {
            return;
        }
        if (value) {
            ps->Play();
        } else if (ps->IsPlaying()) {
            ps->Stop();
        }
        break;
    case EffectType::Animation:
        if (!anim) {
            return;
        }
        if (value) {
            if (!anim->IsPlaying()) {
                anim->Play();
                anim->SetWrapMode(engine::WrapMode::Loop);
            }
        } else if (anim->IsPlaying()) {
            // Play-once lets the running cycle end by itself.
            anim->SetWrapMode(engine::WrapMode::Once);
        }
        break;
    case EffectType::None: break;
    }
}

void GameTileVariant::OnCloned(const engine::CloneMap& map)
{
    // Links to nodes and components need mapping; meshes and materials are held by shared pointers
    // and aren't remapped.
    path = map.Map(path);
    anim = map.Map(anim);
    ps = map.Map(ps);
    pulseRenderer = map.Map(pulseRenderer);
    body = map.Map(body);
    _rotateTarget = map.Map(_rotateTarget);
}

void GameTileVariant::SetRingDetail(bool ring)
{
    // A model without a ring mesh keeps the body it has.
    if (body && ringBody) {
        body->mesh = ring ? ringBody : boardBody;
    }
}

}  // namespace tuko
