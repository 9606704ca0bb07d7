// The render sandbox: a lit, shadowed island with a canvas carrying rich text and a slider
// that turns the sun. Space switches the background blur.
#include <cstdio>

#include "board/GameInterface.h"
#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/PointerHandler.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Slider.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "sandbox/DemoScene.h"
#include "sandbox/Sandbox.h"

using namespace tuko::engine;

namespace {

// Makes a child on the UI layer with its rectangle set up. Where the two anchors coincide, `size`
// is the extent itself; where they differ, it is added to the stretched extent. The text in the
// card, anchored from 0 to 1 with a size of -40 by -30, is therefore 440 by 140 inside 480 by 170.
Node& Panel(Scene& scene, Node& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position)
{
    Node& node = scene.CreateNode(name, &parent);
    node.SetLayer(static_cast<int>(LayerId::UI));
    auto& rect = node.Add<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return node;
}

// Returns the image so that the caller can go on to change it, as the slider's parts do with
// raycastTarget.
Image& Rounded(Node& node, glm::vec4 color, float radius)
{
    auto& image = node.Add<Image>();
    image.type = ImageType::Rounded;
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

}  // namespace

TUKO_SANDBOX(render, "lit, shadowed island with rich text and a slider that turns the sun")
{
    Scene& scene = ctx.scene;
    // Uses the game's own resting camera pitch, so the island is seen at the angle the game uses.
    tuko::sandbox::DemoWorld world = tuko::sandbox::BuildDemoWorld(scene, {0.0f, 0.0f, -0.5f}, 25.0f, tuko::GameInterface::CameraRestPitch, 0.0f);
    tuko::sandbox::BuildDemoIsland(scene, 3);

    Node& canvasNode = scene.CreateNode("Interface");
    canvasNode.SetLayer(static_cast<int>(LayerId::UI));
    auto& canvas = canvasNode.Add<Canvas>();
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {540.0f, 960.0f};

    Node& card = Panel(scene, canvasNode, "Card", {0.5f, 1.0f}, {0.5f, 1.0f}, {480.0f, 170.0f}, {0.0f, -110.0f});
    Rounded(card, {0.16f, 0.22f, 0.33f, 0.78f}, 22.0f);
    Node& text = Panel(scene, card, "Text", {0.0f, 0.0f}, {1.0f, 1.0f}, {-40.0f, -30.0f}, {0.0f, 0.0f});
    auto& label = text.Add<Label>();
    label.fontSize = 24.0f;
    // The text itself must be hit by the pointer for the listener on the same node to get its
    // clicks.
    label.raycastTarget = true;
    label.SetText("<b><size=32>TUKO</size></b> render sandbox\n"
                  "Drag the <color=#ffff00>slider</color> to turn the <u>sun</u>; space blurs the world.\n"
                  "<size=18>Links open in the browser: <link=\"https://www.libsdl.org\"><u><color=#9fdcff>libsdl.org</color></u></link></size>\n"
                  "<align=right><size=18>right aligned</size></align>");
    auto& links = text.Add<PointerListener>();
    IPlatform* platform = &ctx.platform;
    Label* labelPtr = &label;
    ctx.Keep(links.Click.Subscribe([platform, labelPtr](const PointerData& data) {
        // A click beside the links finds none and does nothing.
        if (auto link = labelPtr->LinkAtScreenPoint(data.position)) {
            platform->OpenUrl(*link);
        }
    }));

    Node& bar = Panel(scene, canvasNode, "SunSlider", {0.5f, 0.0f}, {0.5f, 0.0f}, {420.0f, 36.0f}, {0.0f, 90.0f});
    Rounded(bar, {1.0f, 1.0f, 1.0f, 0.55f}, 18.0f);
    auto& slider = bar.Add<Slider>();
    Node& fill = Panel(scene, bar, "Fill", {0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The fill, like the handle below, lets the pointer through, so a press on either reaches the
    // bar, which carries the Slider.
    Rounded(fill, {1.0f, 0.82f, 0.25f, 0.95f}, 18.0f).raycastTarget = false;
    Node& handle = Panel(scene, bar, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {48.0f, 48.0f}, {0.0f, 0.0f});
    Rounded(handle, {1.0f, 1.0f, 1.0f, 1.0f}, 24.0f).raycastTarget = false;
    slider.fillRect = fill.Get<RectTransform>();
    slider.handleRect = handle.Get<RectTransform>();
    // The middle of the track, which the handler below turns into a yaw of 0. It agrees with the
    // fill's anchor of 0.5 and with the caption's first text.
    slider.SetValueWithoutNotify(0.5f);

    Node& caption = Panel(scene, canvasNode, "Caption", {0.5f, 0.0f}, {0.5f, 0.0f}, {420.0f, 30.0f}, {0.0f, 136.0f});
    auto& captionLabel = caption.Add<Label>();
    captionLabel.fontSize = 20.0f;
    captionLabel.align = TextAlign::Center;
    captionLabel.color = {1.0f, 1.0f, 1.0f, 0.95f};
    captionLabel.SetText("Sun <b>0°</b>");

    // The handler outlives this function, so it gets copies of pointers to objects the scene owns
    // and no references to locals such as `world`.
    Node* sun = world.sun;
    Label* captionPtr = &captionLabel;
    ctx.Keep(slider.ValueChanged.Subscribe([sun, captionPtr](float value) {
        // Maps 0 to -90 degrees, 0.5 to 0 and 1 to +90. A value of 0.75 gives 45, which puts the
        // sun at a yaw of 10.
        const float yaw = (value - 0.5f) * 180.0f;
        // Sets the whole rotation from the slider's value instead of adding to the current one, so
        // repeated drags cannot build up an error.
        sun->SetLocalEulerAngles({52.0f, -35.0f + yaw, 0.0f});
        char text[64];
        // The sign is always printed, so going back to the middle shows +0°. The text takes under
        // 20 bytes, well within the buffer.
        std::snprintf(text, sizeof(text), "Sun <b>%+.0f°</b>", static_cast<double>(yaw));
        captionPtr->SetText(text);
    }));

    RenderSettings* settings = &scene.Service<RenderSettings>();
    // The event belongs to the platform and not to the scene, so the kept subscription is what
    // ties this handler to the sandbox's life.
    ctx.Keep(ctx.platform.KeyDown.Subscribe([settings](Key key) {
        if (key == Key::Space) {
            settings->blur.SetActive(!settings->blur.isActive);
        }
    }));
}
