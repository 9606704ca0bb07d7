#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "ui/SpatialTransitionable.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace tuko::test {

// A screen that is only its id: what the controls and the game screen see of the others.
class PlainScreen : public UIScreen {
public:
    explicit PlainScreen(UIScreenId id) : _id(id) {}
    UIScreenId Id() const override { return _id; }

private:
    UIScreenId _id;
};

// Buttons and plain screens that take a few frames to arrive and leave, as real ones do.
class ScreenParts {
public:
    explicit ScreenParts(engine::Scene& scene) : _scene(scene)
    {
        _grow.scaleEnabled = true;
        _grow.scaleShowDuration = 0.2f;
        _grow.scaleHideDuration = 0.2f;
    }

    UIButton& MakeButton(const std::string& name, engine::Node& parent)
    {
        engine::Node& node = _scene.CreateNode(name, &parent);
        node.Add<engine::RectTransform>().sizeDelta = {96, 96};
        engine::Node& face = _scene.CreateNode(name + "Face", &node);
        face.Add<engine::RectTransform>().sizeDelta = {96, 96};
        auto& image = face.Add<engine::Image>();
        auto& grow = face.Add<SpatialTransitionable>(&_grow);
        auto& button = node.Add<UIButton>();
        button.raycastable = &image;
        button.transitionables = {&grow};
        return button;
    }

    template <class Screen = PlainScreen, class... Args>
    Screen& MakeScreen(const std::string& name, engine::Node& parent, Args&&... args)
    {
        engine::Node& node = _scene.CreateNode(name, &parent);
        node.Add<engine::RectTransform>();
        node.Add<engine::Canvas>();
        return node.Add<Screen>(std::forward<Args>(args)...);
    }

private:
    engine::Scene& _scene;
    SpatialTransitionableSettings _grow;
};

}  // namespace tuko::test
