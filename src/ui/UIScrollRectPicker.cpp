/*
 * Makes a horizontal scroll view come to rest on whole entries. Positions are normalized, 0 at the
 * first entry and 1 at the last, and the entry count converts them to indices and back. During a
 * drag the scroll view's change event reports each new nearest index; OnUpdate notices the
 * release, which picks the nearest entry and tweens to it. Code can also jump or animate to an
 * index. Both routes store _targetPosition, which OnUpdate applies again once the layout has run
 * or the row has changed length.
 */
#include "ui/UIScrollRectPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/Node.h"

namespace tuko {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Both the snap position and the index
// use this rounding.
float UIScrollRectPicker::RoundHalfToEven(float value)
{
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction > 0.5f) {
        return floor + 1.0f;
    }
    if (fraction < 0.5f) {
        return floor;
    }
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

void UIScrollRectPicker::OnCreate()
{
    RequestUpdate(true);
    FindParts();
}

void UIScrollRectPicker::OnStart()
{
    FindParts();
    _framesSinceStart = 0;
}

void UIScrollRectPicker::OnDestroy()
{
    _scrollValueChanged.Reset();
}

// May run repeatedly: the subscription is renewed only when the scroll view differs from the one
// held, so the handler is not attached twice. The other parts are looked up afresh each time.
void UIScrollRectPicker::FindParts()
{
    engine::ScrollView* scroll = GetNode().Get<engine::ScrollView>();
    if (scroll != _scrollRect) {
        _scrollValueChanged.Reset();
        _scrollRect = scroll;
        if (_scrollRect) {
            _scrollValueChanged = _scrollRect->ValueChanged.Subscribe([this](glm::vec2) {
                // Value changes from tweens and direct sets arrive here too; only those made by a
                // drag may report an index.
                if (!_scrollRect->IsDragging()) {
                    return;
                }
                // The event can come before OnUpdate has seen the drag. Setting _wasDragging here
                // keeps OnUpdate from beginning the same drag a second time.
                if (!_wasDragging) {
                    _wasDragging = true;
                    OnBeginDrag();
                }
                OnDrag();
            });
        }
    }
    // The first child of the topmost node supplies the width that OnUpdate centres the entries in.
    const engine::Node* top = &GetNode();
    while (top->Parent()) {
        top = top->Parent();
    }
    _root = top->ChildCount() > 0 ? top->Child(0).Get<engine::RectTransform>() : nullptr;
    engine::RectTransform* content = Content();
    _layoutGroup = content ? content->GetNode().Get<engine::HorizontalLayoutGroup>() : nullptr;
    if (content) {
        const engine::Node* left = content->GetNode().Find("LeftPadding");
        const engine::Node* right = content->GetNode().Find("RightPadding");
        _leftPadding = left ? left->Get<engine::LayoutElement>() : nullptr;
        _rightPadding = right ? right->Get<engine::LayoutElement>() : nullptr;
    }
}

engine::RectTransform* UIScrollRectPicker::Content() const { return _scrollRect ? _scrollRect->content : nullptr; }

int UIScrollRectPicker::EntryCount() const
{
    const engine::RectTransform* content = Content();
    // The two padding nodes are children of the content as well, so 7 children mean 5 entries. The
    // floor of 0 covers content that has fewer than two children.
    return content ? std::max(static_cast<int>(content->GetNode().ChildCount()) - 2, 0) : 0;
}

// The normalized distance between neighbouring entries; 0 with fewer than two entries.
float UIScrollRectPicker::Step() const
{
    const int steps = EntryCount() - 1;
    return steps > 0 ? 1.0f / static_cast<float>(steps) : 0.0f;
}

glm::vec2 UIScrollRectPicker::GetRoundedNormalizedPosition() const
{
    const float s = Step();
    if (!_scrollRect || s == 0.0f) {
        return {0.0f, 0.0f};
    }
    // With 5 entries the step is 0.25, so x = 0.6 gives 2.4, rounds to 2 and returns 0.5. A row
    // pulled past its end, say x = 1.2, rounds to 5 steps or 1.25, and the clamp brings it back to
    // 1.
    const float x = _scrollRect->HorizontalNormalizedPosition();
    const float k = RoundHalfToEven(x / s);
    return {std::clamp(s * k, 0.0f, 1.0f), 0.0f};
}

int UIScrollRectPicker::GetIndexForNormalizedPosition(const glm::vec2& position) const
{
    const int steps = EntryCount() - 1;
    if (steps <= 0) {
        return 0;
    }
    const int index = static_cast<int>(RoundHalfToEven(position.x * static_cast<float>(steps)));
    // Only the lower end is limited here; the upper end holds because the callers in this class
    // pass a position already clamped to 1.
    return std::max(index, 0);
}

void UIScrollRectPicker::SetPositionToIndex(int index)
{
    _moveContentTween.Kill();
    // Recording the index first means a later drag reports only a move away from it. The target is
    // kept even without a scroll view, for OnUpdate to apply later.
    _previousIndex = index;
    const int steps = EntryCount() - 1;
    _targetPosition = {steps > 0 ? static_cast<float>(index) / static_cast<float>(steps) : 0.0f, 0.0f};
    if (_scrollRect) {
        _scrollRect->StopMovement();
        _scrollRect->SetNormalizedPosition(_targetPosition);
    }
}

void UIScrollRectPicker::AnimatePositionToIndex(int index, std::function<void()> callback)
{
    _moveContentTween.Kill();
    _previousIndex = index;
    const int steps = EntryCount() - 1;
    _targetPosition = {steps > 0 ? static_cast<float>(index) / static_cast<float>(steps) : 0.0f, 0.0f};
    TweenTo(_targetPosition, std::move(callback));
}

void UIScrollRectPicker::TweenTo(const glm::vec2& target, std::function<void()> callback)
{
    // Without a scroll view no tween starts and the callback is dropped uncalled.
    if (!_scrollRect) {
        return;
    }
    engine::ScrollView* scroll = _scrollRect;
    scroll->StopMovement();  // the snap, not the fling, decides where it ends
    _moveContentTween = engine::TweensOf(GetNode())
                            .To([scroll] { return scroll->NormalizedPosition(); },
                                [scroll](const glm::vec2& p) { scroll->SetNormalizedPosition(p); }, target, easeDuration)
                            .SetEase(ease)
                            .SetTarget(this)
                            .SetLink(GetNode())
                            .OnComplete([this, callback = std::move(callback)] {
                                if (callback) {
                                    callback();
                                }
                                _moveContentTween = {};
                            });
}

void UIScrollRectPicker::OnUpdate(float /*deltaTime*/)
{
    if (!_scrollRect) {
        FindParts();
    }
    if (_root && _leftPadding && _rightPadding) {
        // Each padding fills the gap beside an end entry resting in the middle of the root's
        // width. With a root of 1000, entries of 200 and spacing of 20, w is 400 and the padding
        // 380, as the layout adds the spacing itself.
        const float w = _root->Size().x * 0.5f - entryWidth * 0.5f;
        const float spacing = _layoutGroup ? _layoutGroup->spacing : 0.0f;
        _leftPadding->minWidth = w - spacing;
        _rightPadding->minWidth = w - spacing;
    }
    const bool dragging = _scrollRect && _scrollRect->IsDragging();
    // An index set before the layout existed takes effect once the layout has run: a frame
    // after start, and again whenever the entries' row changes length while nothing moves it.
    const float width = Content() ? Content()->Size().x : 0.0f;
    // The counter moves only once OnStart has set it to 0, so the second update after that settles
    // the position. It must be advanced before the resize test, which reads the new count.
    const bool settle = _framesSinceStart >= 0 && ++_framesSinceStart == 2;
    // A drag or a running tween owns the position, and reapplying the target would pull the row
    // away from it.
    const bool resized = _framesSinceStart >= 2 && width != _lastContentWidth && !dragging && !_moveContentTween.IsActive();
    if (_scrollRect && (settle || resized)) {
        _scrollRect->SetNormalizedPosition(_targetPosition);
    }
    _lastContentWidth = width;
    if (dragging && !_wasDragging) {
        OnBeginDrag();
    } else if (!dragging && _wasDragging) {
        OnEndDrag();
    }
    _wasDragging = dragging;
}

void UIScrollRectPicker::OnBeginDrag()
{
    // The finger takes over from a snap still under way, which would otherwise keep writing the
    // position during the drag.
    _moveContentTween.Kill();
    _moveContentTween = {};
}

void UIScrollRectPicker::OnDrag()
{
    const int index = GetIndexForNormalizedPosition(GetRoundedNormalizedPosition());
    if (index != _previousIndex) {
        _previousIndex = index;
        IndexChanged.Raise(index);
        indexChanged.Raise(index);
    }
}

void UIScrollRectPicker::OnEndDrag()
{
    // The target is fixed before the tween starts, so the picked index is where the row will end,
    // not where it was let go.
    const glm::vec2 target = GetRoundedNormalizedPosition();
    _targetPosition = target;
    TweenTo(target, {});
    const int index = GetIndexForNormalizedPosition(target);
    // Compared with the last release rather than with _previousIndex, which OnDrag has usually
    // moved to this index already. Letting go on the same entry twice running raises the pick
    // once.
    if (index != _previousReleaseIndex) {
        _previousReleaseIndex = index;
        IndexPicked.Raise(index);
        indexPicked.Raise(index);
    }
}

}  // namespace tuko
