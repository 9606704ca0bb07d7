#pragma once

#include <gtest/gtest.h>

#include "engine/canvas/PointerDispatcher.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "foundation/GameLoop.h"
#include "screens/ScreenKit.h"
#include "services/LanguageManager.h"
#include "ui/UIScreenManager.h"

namespace tuko::test {

// A screen with nothing to animate, standing in for the screens built elsewhere.
class PlainScreen : public UIScreen {
public:
    explicit PlainScreen(UIScreenId id) : _id(id) {}
    UIScreenId Id() const override { return _id; }
    bool TryGoBack() override { return back; }
    bool back = true;

private:
    UIScreenId _id;
};

// A headless scene with the language, the screen manager and placeholder screens for the
// ids the screens under test hand over to. Frames run at a fixed 20 ms.
class ScreenScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameConfig::UseInMemory();
        EventScheduler::Clear();
        scene.CreateNode("GameLoop").Add<GameLoop>();
        scene.CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
        root = &scene.CreateNode("Screens");
        for (UIScreenId id : {UIScreenId::Controls, UIScreenId::Game, UIScreenId::LevelSelect, UIScreenId::WorldSelect,
                              UIScreenId::Tutorial}) {
            scene.CreateNode(ToString(id), root).Add<PlainScreen>(id);
        }
    }
    void TearDown() override
    {
        EventScheduler::Clear();
        GameConfig::UseInMemory();
    }

    // Call after the screens under test are built: the manager finds them at its start.
    void StartManager()
    {
        manager = &root->Add<UIScreenManager>();
        manager->platform = &platform;
        Frames(1);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            platform.PumpEvents();
            loop.Step(0.02f);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // Shows a screen through the manager and lets it arrive.
    void ShowNow(UIScreenId id)
    {
        manager->Show(id);
        Seconds(2.0f);
    }
    // A tap at a point of the 540 x 960 screen.
    void Tap(glm::vec2 at)
    {
        auto& dispatcher = scene.Service<engine::PointerDispatcher>();
        dispatcher.Process({engine::PointerAction::Press, 0, at, {0, 0}});
        dispatcher.Process({engine::PointerAction::Release, 0, at, {0, 0}});
    }

    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    engine::HeadlessPlatform platform;
    ScreenKit kit{scene, &platform};
    engine::Node* root = nullptr;
    UIScreenManager* manager = nullptr;
};

}  // namespace tuko::test
