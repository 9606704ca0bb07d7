/*
 * Puts a hint button on the screen and turns raw pointer events into board and character actions.
 * A press on the button asks the board for a hint at once. Any other press is only remembered, and
 * the moves and release that follow decide whether it was a drag or a tap.
 */
#include "app/PlayControls.h"

#include "board/GameInterface.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "world/characters/CharacterManager.h"
#include "world/characters/CharacterStage.h"

namespace tuko::app {

using namespace tuko::engine;

HintButton::HintButton(Scene& scene)
{
    Node& canvasNode = scene.CreateNode("Play Controls");
    canvasNode.Add<Canvas>();
    Node& panel = scene.CreateNode("Hint Button", &canvasNode);
    auto& rect = panel.Add<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 0.0f};
    rect.sizeDelta = Size;
    rect.SetAnchoredPosition({-Margin, Margin});
    auto& image = panel.Add<Image>();
    image.type = ImageType::Rounded;
    image.color = {0.12f, 0.2f, 0.32f, 0.85f};
    Node& text = scene.CreateNode("Label", &panel);
    text.Add<RectTransform>().Stretch({10, 10, 6, 6});
    auto& label = text.Add<Label>();
    label.fontSize = 30.0f;
    label.align = TextAlign::Center;
    label.verticalAlign = VerticalAlign::Middle;
    label.SetText("<b>Hint</b>");
}

// Tests the rectangle the constructor lays out, from the same Size and Margin, edges included. On
// a 540 by 960 screen it runs from (370, 20) to (520, 76).
bool HintButton::Contains(glm::vec2 point, glm::ivec2 screen)
{
    const glm::vec2 max(static_cast<float>(screen.x) - Margin, Margin + Size.y);
    const glm::vec2 min(max.x - Size.x, Margin);
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

void PointerRouter::Process(const PointerEvent& e, GameInterface& board, CharacterStage& characters, glm::ivec2 screen)
{
    switch (e.action) {
    case PointerAction::Press:
        if (HintButton::Contains(e.position, screen)) {
            // With _down clear, letting go of the button is not taken for a tap on the board.
            _down = false;
            board.ShowHint();
            break;
        }
        _down = true;
        _dragging = false;
        _start = e.position;
        break;
    case PointerAction::Move:
        if (!_down) {
            break;
        }
        // The first drag call carries the whole way from _start, so travel inside the threshold is
        // not lost. From (100, 100), a move to (106, 108) is exactly 10 away and still a tap;
        // (109, 112) begins a drag with (9, 12).
        if (!_dragging && glm::distance(e.position, _start) > DragThreshold) {
            _dragging = true;
            board.ProcessDragBegin(e.position - _start);
            board.ProcessDrag(e.position - _start);
        } else if (_dragging) {
            board.ProcessDrag(e.delta);
        }
        break;
    case PointerAction::Release:
        if (_dragging) {
            board.ProcessDragEnd(e.delta);
        } else if (_down && !characters.Tap(e.position)) {
            characters.Manager().RushIntroSequence();
            board.ProcessPress(e.position);
        }
        _down = false;
        _dragging = false;
        break;
    case PointerAction::Cancel:
        if (_dragging) {
            // An open drag is closed with no last movement, and a cancelled press never becomes a
            // tap.
            board.ProcessDragEnd({0.0f, 0.0f});
        }
        _down = false;
        _dragging = false;
        break;
    }
}

}  // namespace tuko::app
