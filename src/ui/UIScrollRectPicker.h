#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace tuko {

namespace engine {
class HorizontalLayoutGroup;
class LayoutElement;
class RectTransform;
class ScrollView;
}  // namespace engine

// Snaps a horizontal scroll view to whole entries. The content's children are "LeftPadding",
// the entries, "RightPadding"; the paddings are sized so the first and last entries can reach
// the centre. Dragging reports the entry under the centre as it changes, releasing snaps to the
// nearest entry (halfway goes to the even one) and reports it when it differs from the last.
class UIScrollRectPicker : public engine::Component {
public:
    engine::Ease ease = engine::Ease::OutExpo;
    float easeDuration = 0.8f;
    float entryWidth = 60.0f;

    // Code events first, then the editor-bound ones.
    engine::Event<std::int32_t> IndexChanged, IndexPicked;
    engine::Event<std::int32_t> indexChanged, indexPicked;

    engine::RectTransform* Content() const;
    // Entries in the content (its children less the two paddings).
    int EntryCount() const;

    void SetPositionToIndex(int index);
    void AnimatePositionToIndex(int index, std::function<void()> callback = {});

    glm::vec2 GetRoundedNormalizedPosition() const;
    int GetIndexForNormalizedPosition(const glm::vec2& position) const;

    // Half-way cases go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float RoundHalfToEven(float value);

    // Drag callbacks of the scroll view (the frame update feeds them).
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

private:
    void FindParts();
    void TweenTo(const glm::vec2& target, std::function<void()> callback);
    float Step() const;

    engine::RectTransform* _root = nullptr;
    engine::ScrollView* _scrollRect = nullptr;
    engine::HorizontalLayoutGroup* _layoutGroup = nullptr;
    engine::LayoutElement* _leftPadding = nullptr;
    engine::LayoutElement* _rightPadding = nullptr;
    glm::vec2 _targetPosition{0.0f};
    int _previousIndex = 0;
    int _previousReleaseIndex = 0;
    engine::TweenHandle _moveContentTween;
    int _framesSinceStart = -1;
    float _lastContentWidth = -1.0f;
    bool _wasDragging = false;
    engine::Subscription _scrollValueChanged;
};

}  // namespace tuko
