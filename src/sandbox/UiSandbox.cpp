// The UI sandbox: two screens whose buttons and labels arrive one after another and hand over
// to each other, a toggle, a snapping picker, a sinking list, a popup over a screen, the back key
// (Escape), rich text with a link, and sounds on presses.
#include <memory>
#include <string>
#include <vector>

#include "board/GameInterface.h"
#include "content/sounds/SynthesizedAudio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "sandbox/DemoScene.h"
#include "sandbox/Sandbox.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "services/LanguageManager.h"
#include "services/PrivacyPolicySettings.h"
#include "ui/CategoryEntryLayoutGroup.h"
#include "ui/FadeRendererTransitionable.h"
#include "ui/OpenHyperlinks.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"
#include "ui/UIScrollRectPicker.h"
#include "ui/UIToggle.h"

using namespace tuko;
using engine::Node;
using engine::Scene;

namespace {

// Everything the screens share.
struct Assets {
    // Components receive pointers to these settings, not copies, so the object has to outlive
    // every button, label, panel and list that uses it.
    SpatialTransitionableSettings pop;    // buttons grow in with a little overshoot
    SpatialTransitionableSettings slide;  // panels slide up from below
    FadeTransitionableSettings fade;
    UIButtonSettings press;
    UILayoutGroupSettings sinking;
    AudioEventPlayerSettings sounds;
    PrivacyPolicySettings policy;
};

// A screen of the sandbox; what back does is set per screen.
class SandboxScreen : public UIScreen {
public:
    SandboxScreen(UIScreenId id, bool popup) : _id(id) { isPopup = popup; }
    UIScreenId Id() const override { return _id; }
    // With onBack set, the screen acts on its own and answers false. Without it, as on the second
    // screen, it answers true and leaves the step back to the caller.
    bool TryGoBack() override
    {
        if (onBack) {
            onBack();
            return false;
        }
        return true;
    }
    // Screens whose texts are fixed when they are built, such as the two popups, leave onTexts
    // empty and nothing happens here.
    void UpdateTexts() override
    {
        if (onTexts) {
            onTexts();
        }
    }

    std::function<void()> onBack;
    std::function<void()> onTexts;

private:
    UIScreenId _id;
};

// Both anchors sit on the same point, so the rectangle does not stretch with its parent: sizeDelta
// is its full size and position is its offset from that point.
Node& Rect(Scene& scene, Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position)
{
    Node& node = scene.CreateNode(name, &parent);
    node.SetLayer(static_cast<int>(engine::LayerId::UI));
    auto& rect = node.Add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return node;
}

// Returns the image so that the caller can use it as a button's press area or switch off its
// raycasts.
engine::Image& Rounded(Node& node, glm::vec4 color, float radius = 18.0f)
{
    auto& image = node.Add<engine::Image>();
    image.type = engine::ImageType::Rounded;
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

// Leaves the colour to the caller, which sets it on the returned label.
engine::Label& Text(Node& node, const std::string& text, float size, engine::TextAlign align = engine::TextAlign::Center)
{
    auto& label = node.Add<engine::Label>();
    label.fontSize = size;
    label.align = align;
    label.verticalAlign = engine::VerticalAlign::Middle;
    label.SetText(text);
    return label;
}

// Gives each screen a canvas of its own, laid out in units of a 540 by 960 page. The sorting order
// stacks them: the two full screens use 0 and the popups 10 and 11, so a popup lies over either
// screen.
SandboxScreen& MakeScreen(Scene& scene, Node& root, UIScreenId id, bool popup, int sortingOrder)
{
    Node& node = scene.CreateNode(ToString(id), &root);
    node.SetLayer(static_cast<int>(engine::LayerId::UI));
    node.Add<engine::RectTransform>();
    auto& canvas = node.Add<engine::Canvas>();
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {540.0f, 960.0f};
    canvas.sortingOrder = sortingOrder;
    return node.Add<SandboxScreen>(id, popup);
}

// A button whose face grows in and whose caption fades in, at the given order.
UIButton& MakeButton(Scene& scene, Node& parent, Assets& assets, const std::string& caption, glm::vec2 position, int order,
                     glm::vec4 color = {0.98f, 0.72f, 0.25f, 1.0f})
{
    // The button node itself only holds the UIButton. Face and caption are siblings below it, so
    // the face can grow from nothing without scaling the caption, which fades instead.
    Node& node = Rect(scene, parent, caption, {0.5f, 0.5f}, {260, 64}, position);
    Node& face = Rect(scene, node, "Face", {0.5f, 0.5f}, {260, 64}, {0, 0});
    auto& image = Rounded(face, color, 30.0f);
    auto& grow = face.Add<SpatialTransitionable>(&assets.pop);
    Node& text = Rect(scene, node, "Caption", {0.5f, 0.5f}, {240, 56}, {0, 0});
    Text(text, caption, 26.0f).color = {0.17f, 0.13f, 0.1f, 1.0f};
    auto& label = text.Add<TransitionableLabel>(&assets.fade);
    // This order counts inside the button, among its own two transitionables. The `order`
    // parameter further down is the button's place in the sequence of its screen.
    label.showOrder = 1;

    auto& button = node.Add<UIButton>();
    // Presses are tested against the face's image, so the face must keep the size the button is
    // meant to have.
    button.raycastable = &image;
    button.settings = &assets.press;
    button.showOrder = order;
    button.hideOrder = order;
    // Only parts listed here take part when the button shows or hides; a new animated child has to
    // be added to the list.
    button.transitionables = {&grow, &label};
    return button;
}

// The text may be empty at first: the second screen's heading is made that way and filled by its
// onTexts. One order serves for both showing and hiding.
TransitionableLabel& MakeLabel(Scene& scene, Node& parent, Assets& assets, const std::string& text, float size, glm::vec2 position,
                               glm::vec2 box, int order)
{
    Node& node = Rect(scene, parent, "Label", {0.5f, 0.5f}, box, position);
    Text(node, text, size).color = {1, 1, 1, 1};
    auto& label = node.Add<TransitionableLabel>(&assets.fade);
    label.showOrder = label.hideOrder = order;
    return label;
}

// A panel sliding up from below.
SpatialTransitionable& MakePanel(Scene& scene, Node& parent, Assets& assets, glm::vec2 size, glm::vec2 position, int order)
{
    Node& node = Rect(scene, parent, "Panel", {0.5f, 0.5f}, size, position);
    // The backdrop takes no raycasts itself and leaves them to the buttons or the list placed on
    // it.
    Rounded(node, {0.12f, 0.2f, 0.32f, 0.82f}, 24.0f).raycastTarget = false;
    auto& panel = node.Add<SpatialTransitionable>(&assets.slide);
    panel.showOrder = panel.hideOrder = order;
    return panel;
}

// Returns the subscription that keeps the caption up to date. The caller has to hold on to it, and
// the caption must live at least as long.
engine::Subscription BuildPicker(Scene& scene, Node& parent, const std::vector<std::string>& entries, engine::Label* caption)
{
    Node& view = Rect(scene, parent, "Picker", {0.5f, 0.5f}, {540, 70}, {0, -120});
    Rounded(view, {1, 1, 1, 0.18f}, 20.0f);
    view.Add<engine::RectMask>();
    auto& scroll = view.Add<engine::ScrollView>();
    Node& contentNode = scene.CreateNode("Content", &view);
    contentNode.SetLayer(static_cast<int>(engine::LayerId::UI));
    auto& content = contentNode.Add<engine::RectTransform>();
    // Anchored and pivoted at the left middle, so the content's position is measured from the
    // view's left edge and its width grows to the right.
    content.anchorMin = content.anchorMax = content.pivot = {0.0f, 0.5f};
    // The width starts at 0 because the row fits itself to its cells, which are 110 wide each:
    // seven of them for the five names and the two ends.
    content.sizeDelta = {0, 70};
    auto& row = contentNode.Add<engine::HorizontalLayoutGroup>();
    row.fitToContent = true;
    row.childAlignment = engine::ChildAlignment::Center;
    scroll.content = &content;

    const auto add = [&](const std::string& name, const std::string& text) {
        Node& entry = scene.CreateNode(name, &contentNode);
        entry.SetLayer(static_cast<int>(engine::LayerId::UI));
        entry.Add<engine::RectTransform>().sizeDelta = {110, 60};
        entry.Add<engine::LayoutElement>();
        // The two padding cells pass an empty text. They take up the same room as an entry but
        // carry no label.
        if (!text.empty()) {
            Text(entry, text, 30.0f).color = {1, 1, 1, 1};
        }
    };
    add("LeftPadding", "");
    for (const std::string& e : entries) {
        add(e, e);
    }
    add("RightPadding", "");

    auto& picker = view.Add<UIScrollRectPicker>();
    // Must equal the width given to the cells above, or the picker's steps no longer match the
    // entries.
    picker.entryWidth = 110.0f;
    // Called once all cells exist, and before the subscription, so whatever this call raises does
    // not overwrite the caption's first text.
    picker.SetPositionToIndex(2);
    // The handler keeps its own copy of the names, since the caller passes a temporary list. An
    // index beyond the last name is held at the last: with five names, 6 becomes 4 and shows
    // "Rock".
    return picker.IndexPicked.Subscribe([caption, entries](int index) {
        caption->SetText("Picked <b>" + entries[static_cast<std::size_t>(std::min<int>(index, static_cast<int>(entries.size()) - 1))] + "</b>");
    });
}

// Builds a masked view with a taller column of entries inside. Fourteen entries of 52 with
// thirteen gaps of 8 make 832 units before padding, against a view of 330, so there is always
// something to scroll.
void BuildSinkingList(Scene& scene, Node& parent, Assets& assets)
{
    Node& view = Rect(scene, parent, "List", {0.5f, 0.5f}, {380, 330}, {0, -40});
    view.Add<engine::RectMask>();
    Rounded(view, {1, 1, 1, 0.1f}, 20.0f);
    auto& scroll = view.Add<engine::ScrollView>();
    scroll.horizontal = false;
    scroll.vertical = true;
    Node& contentNode = scene.CreateNode("Content", &view);
    contentNode.SetLayer(static_cast<int>(engine::LayerId::UI));
    auto& content = contentNode.Add<engine::RectTransform>();
    // Anchored along the whole top edge with the pivot at the top: the width follows the view, and
    // the height, 0 at first, grows downwards as the list fits itself to its entries.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0, 0};
    auto& list = contentNode.Add<CategoryEntryLayoutGroup>();
    list.fitToContent = true;
    // The entries are created with width 0 and get their real width from this setting.
    list.controlChildCrossSize = true;
    list.spacing = 8.0f;
    list.padding = {20, 20, 10, 10};
    list.settings = &assets.sinking;
    list.raycastTargetThreshold = 0.6f;
    list.labelAlphaMultiplier = 0.9f;
    scroll.content = &content;
    for (int i = 1; i <= 14; ++i) {
        Node& entry = scene.CreateNode("Entry", &contentNode);
        entry.SetLayer(static_cast<int>(engine::LayerId::UI));
        entry.Add<engine::RectTransform>().sizeDelta = {0, 52};
        // Only red changes, from 0.33 for the first entry to 0.72 for the last, so the position in
        // the list can be told by colour while scrolling.
        Rounded(entry, {0.3f + 0.03f * static_cast<float>(i), 0.55f, 0.75f, 0.9f}, 16.0f);
        Node& text = Rect(scene, entry, "Name", {0.5f, 0.5f}, {300, 44}, {0, 0});
        Text(text, "World " + std::to_string(i), 24.0f).color = {1, 1, 1, 1};
    }
}

}  // namespace

// Builds from the bottom up: settings, then services, then the manager, then the screens, each
// part using those before it. The callbacks hold plain references to components, so these must
// stay in the scene for as long as the kept subscriptions can fire.
TUKO_SANDBOX(ui, "two screens handing over, toggle, picker, sinking list, popup, back key, link, sounds")
{
    Scene& scene = ctx.scene;
    sandbox::BuildDemoWorld(scene, {0.0f, 0.0f, 0.0f}, 17.0f, GameInterface::CameraRestPitch, 0.0f);
    sandbox::BuildDemoIsland(scene, 2);

    // The settings assets live as long as the scene.
    Assets* assets = &scene.Service<Assets>();
    assets->pop.scaleEnabled = true;
    assets->pop.scale = glm::vec3(0.0f);
    assets->pop.scaleShowDuration = 0.35f;
    assets->pop.scaleHideDuration = 0.2f;
    // The curve overshoots: it reaches 1.12 at 0.7 of the time, about 0.245 of the 0.35 seconds,
    // and then settles at 1.
    assets->pop.scaleShowEase = engine::AnimationCurve({{0, 0, 0, 3.5f}, {0.7f, 1.12f, 0, 0}, {1, 1, 0, 0}});
    assets->slide.movementEnabled = true;
    assets->slide.applyAsAnchoredPosition = true;
    // Panels start 700 units below their place. The popup's panel, 260 high, then has its top at
    // -570, under the lower edge of a 960 page at -480, so it comes in from outside.
    assets->slide.movement = {0, -700, 0};
    assets->slide.movementShowDuration = 0.45f;
    assets->slide.movementHideDuration = 0.3f;
    assets->slide.movementShowEase = engine::AnimationCurve::EaseInOut();
    assets->slide.movementHideEase = engine::AnimationCurve::EaseInOut();
    assets->fade.duration = 0.25f;
    // The curve goes out and back, up to 1 at 0.4 and down to 0 at the end, so a press leaves the
    // button where it was.
    assets->press = UIButtonSettings({0, -6, 0}, 0.9f, 0.22f, engine::AnimationCurve({{0, 0, 0, 0}, {0.4f, 1, 0, 0}, {1, 0, 0, 0}}));
    // The curve is 1 at both ends and flat at 0 between 0.3 and 0.7: entries in the middle of the
    // view keep their normal look and the effect grows only towards the edges.
    assets->sinking = UILayoutGroupSettings(engine::AnimationCurve({{0, 1, 0, -4}, {0.3f, 0, 0, 0}, {0.7f, 0, 0, 0}, {1, 1, 4, 0}}),
                                            -60.0f, 35.0f);
    assets->sounds = content::SynthesizedAudioSettings();

    // The services the screens use: texts, sounds.
    Node& services = scene.CreateNode("Services");
    // Needed before the screens are built, because the quit popup reads its texts from it during
    // the build.
    auto& language = services.Add<LanguageManager>();
    auto& audio = services.Add<AudioEventPlayer>();
    audio.UseChannels(scene.Service<engine::AudioSystem>());
    audio.settings = &assets->sounds;

    Node& root = scene.CreateNode("Screens");
    auto& manager = root.Add<UIScreenManager>();
    manager.platform = &ctx.platform;

    // --- the title: staggered buttons and labels, a picker, a link ---
    SandboxScreen& title = MakeScreen(scene, root, UIScreenId::Title, false, 0);
    Node& titleNode = title.GetNode();
    auto& heading = MakeLabel(scene, titleNode, *assets, "<b><size=54>TUKO</size></b>\nthe show/hide protocol", 26, {0, 330}, {480, 140}, 0);
    auto& next = MakeButton(scene, titleNode, *assets, "Next screen", {0, 170}, 1);
    auto& popupButton = MakeButton(scene, titleNode, *assets, "Popup", {0, 90}, 2, {0.55f, 0.85f, 0.55f, 1});
    auto& pickedLabel = MakeLabel(scene, titleNode, *assets, "Drag the picker", 22, {0, -60}, {400, 40}, 3);
    // The picker is not among the title's transitionables, so it has no turn of its own in the
    // staggered sequence; only its caption has.
    ctx.Keep(BuildPicker(scene, titleNode, {"Sun", "Sea", "Sand", "Reed", "Rock"}, pickedLabel.Label()));
    Node& linkNode = Rect(scene, titleNode, "Link", {0.5f, 0.5f}, {460, 80}, {0, -250});
    // Left empty here: the address and the translated name are put in by onTexts, so the text can
    // be made again whenever the screen is asked to update its texts.
    auto& linkText = Text(linkNode, "", 22);
    linkText.color = {1, 1, 1, 1};
    // The link can only be pressed if its text is hit by raycasts.
    linkText.raycastTarget = true;
    auto& link = linkNode.Add<TransitionableLabel>(&assets->fade);
    link.showOrder = 4;
    auto& opener = linkNode.Add<OpenHyperlinks>();
    opener.label = &linkText;
    opener.platform = &ctx.platform;
    title.transitionables = {&heading, &next, &popupButton, &pickedLabel, &link};
    Assets* a = assets;
    // The settings pointer is captured by value, since the local variable is gone by the time this
    // runs. The two references name components, which stay in the scene.
    title.onTexts = [&language, &link, a] {
        link.SetText("Rich text with a link: <u><color=#9fdcff><link=\"" + a->policy.LinkTarget() + "\">"
                     + language.GetText(LanguageTextId::PrivacyPolicy) + "</link></color></u>");
    };
    // Opens the quit question over the title rather than leaving it. The next button, by contrast,
    // uses Transition to hand over from one screen to the other.
    title.onBack = [&manager] { manager.Show(UIScreenId::Quit); };
    ctx.Keep(next.Pressed.Subscribe([&manager] { manager.Transition(UIScreenId::Title, UIScreenId::Settings); }));
    ctx.Keep(popupButton.Pressed.Subscribe([&manager] { manager.Show(UIScreenId::Pause); }));

    // --- the second screen: a toggle and a sinking list ---
    SandboxScreen& second = MakeScreen(scene, root, UIScreenId::Settings, false, 0);
    Node& secondNode = second.GetNode();
    auto& secondHeading = MakeLabel(scene, secondNode, *assets, "", 34, {0, 360}, {480, 60}, 0);
    second.onTexts = [&language, &secondHeading] { secondHeading.SetText("<b>" + language.GetText(LanguageTextId::Settings) + "</b>"); };
    auto& panel = MakePanel(scene, secondNode, *assets, {420, 360}, {0, -40}, 1);
    // The list hangs below the panel and slides in with it, so it needs no entry of its own among
    // the transitionables.
    BuildSinkingList(scene, panel.GetNode(), *assets);
    // A lambda called on the spot, which keeps the toggle's helper names out of the surrounding
    // function. It is built like MakeButton's buttons but needs its own caption and image for the
    // handler.
    auto& toggle = [&]() -> UIToggle& {
        Node& node = Rect(scene, secondNode, "Toggle", {0.5f, 0.5f}, {260, 64}, {0, 250});
        Node& face = Rect(scene, node, "Face", {0.5f, 0.5f}, {260, 64}, {0, 0});
        auto& image = Rounded(face, {0.6f, 0.6f, 0.65f, 1.0f}, 30.0f);
        auto& grow = face.Add<SpatialTransitionable>(&assets->pop);
        Node& text = Rect(scene, node, "Caption", {0.5f, 0.5f}, {240, 56}, {0, 0});
        auto& caption = Text(text, "Battery saver: off", 24);
        caption.color = {0.1f, 0.1f, 0.1f, 1};
        auto& label = text.Add<TransitionableLabel>(&assets->fade);
        auto& t = node.Add<UIToggle>();
        t.raycastable = &image;
        t.settings = &assets->press;
        // One step after the panel's 1, although the toggle stands before the panel in the
        // screen's list.
        t.showOrder = t.hideOrder = 2;
        t.transitionables = {&grow, &label};
        engine::Image* face_ = &image;
        // Nothing calls this handler during the build, so the grey face and the "off" caption set
        // above have to match its off case.
        ctx.Keep(t.ValueChanged.Subscribe([face_, &caption](bool on) {
            face_->color = on ? glm::vec4(0.55f, 0.85f, 0.55f, 1) : glm::vec4(0.6f, 0.6f, 0.65f, 1);
            caption.SetText(on ? "Battery saver: on" : "Battery saver: off");
        }));
        return t;
    }();
    auto& back = MakeButton(scene, secondNode, *assets, "Back", {0, -340}, 3);
    second.transitionables = {&secondHeading, &toggle, &panel, &back};
    // Takes the same way as the back key. This screen sets no onBack, so its TryGoBack answers
    // true.
    ctx.Keep(back.Pressed.Subscribe([&manager] { manager.TryGoBack(); }));

    // --- a popup over whichever screen is showing ---
    SandboxScreen& popup = MakeScreen(scene, root, UIScreenId::Pause, true, 10);
    // Text and button are children of the panel and travel with it; their orders 1 and 2 let them
    // appear after it.
    auto& popupPanel = MakePanel(scene, popup.GetNode(), *assets, {400, 260}, {0, 0}, 0);
    auto& popupText = MakeLabel(scene, popupPanel.GetNode(), *assets, "A popup over the screen.\nEscape or the button closes it.", 22,
                                {0, 50}, {360, 90}, 1);
    auto& close = MakeButton(scene, popupPanel.GetNode(), *assets, "Close", {0, -60}, 2);
    popup.transitionables = {&popupPanel, &popupText, &close};
    // The back key and the Close button both end in the same Hide call, so neither changes the
    // screen beneath.
    popup.onBack = [&manager] { manager.Hide(UIScreenId::Pause); };
    ctx.Keep(close.Pressed.Subscribe([&manager] { manager.Hide(UIScreenId::Pause); }));

    // --- the quit popup that back on the title opens ---
    SandboxScreen& quit = MakeScreen(scene, root, UIScreenId::Quit, true, 11);
    auto& quitPanel = MakePanel(scene, quit.GetNode(), *assets, {420, 240}, {0, 0}, 0);
    auto& quitText = MakeLabel(scene, quitPanel.GetNode(), *assets, language.GetText(LanguageTextId::QuitPrompt), 24, {0, 50}, {380, 80}, 1);
    auto& yes = MakeButton(scene, quitPanel.GetNode(), *assets, language.GetText(LanguageTextId::Yes), {-100, -50}, 2);
    auto& no = MakeButton(scene, quitPanel.GetNode(), *assets, language.GetText(LanguageTextId::No), {100, -50}, 3);
    // The buttons are made 260 wide, and with centres at -100 and 100 they would overlap by 60. At
    // 170 they span -185 to -15 and 15 to 185, which leaves a gap of 30.
    for (auto* b : {&yes, &no}) {
        b->GetNode().Get<engine::RectTransform>()->sizeDelta = {170, 64};
        // The face has its own size and is both what is drawn and what is pressed, so it must
        // shrink with its node. The name has to match the one MakeButton gives it.
        b->GetNode().Find("Face")->Get<engine::RectTransform>()->sizeDelta = {170, 64};
    }
    quit.transitionables = {&quitPanel, &quitText, &yes, &no};
    quit.onBack = [&manager] { manager.Hide(UIScreenId::Quit); };
    // The handler captures the loop's address alone and does not depend on ctx.
    engine::FrameLoop* loop = &ctx.loop;
    ctx.Keep(yes.Pressed.Subscribe([loop] { loop->Quit(); }));
    ctx.Keep(no.Pressed.Subscribe([&manager] { manager.Hide(UIScreenId::Quit); }));
}
