/*
 * Checks how a scene creates, activates, updates, copies and destroys nodes and their components.
 * Small components write their callbacks to a log shared with the test, which then compares the
 * whole log, so both missing and extra calls show up. Adding a component or switching a node acts
 * at once, while starts, updates and deferred destruction need a Step of the frame loop. The log
 * is declared before the scene because tearing the scene down still writes to it.
 */
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

// Logs its callbacks as "name.event". The log is borrowed and written to as late as OnDestroy, so
// it has to outlive the component.
struct Recorder : Component {
    std::vector<std::string>* log;
    std::string name;
    bool wantsUpdate;
    Recorder(std::vector<std::string>* l, std::string n, bool update = true) : log(l), name(std::move(n)), wantsUpdate(update) {}
    // Updates are asked for here; a Recorder built with update = false logs its other callbacks
    // but no ".update".
    void OnCreate() override { log->push_back(name + ".create"); RequestUpdate(wantsUpdate); }
    void OnEnable() override { log->push_back(name + ".enable"); }
    void OnStart() override { log->push_back(name + ".start"); }
    void OnUpdate(float) override { log->push_back(name + ".update"); }
    void OnDisable() override { log->push_back(name + ".disable"); }
    void OnDestroy() override { log->push_back(name + ".destroy"); }
    void OnQuit() override { log->push_back(name + ".quit"); }
};

using Log = std::vector<std::string>;

TEST(Scene, LifecycleOrder)
{
    FrameLoop loop;
    Log log;
    {
        Scene scene(loop);
        Node& node = scene.CreateNode("a");
        node.Add<Recorder>(&log, "a");
        // Create and enable run inside Add, before it returns; start waits for the first Step and
        // comes just before the first update.
        EXPECT_EQ(log, (Log{"a.create", "a.enable"}));
        loop.Step(0.016f);
        EXPECT_EQ(log, (Log{"a.create", "a.enable", "a.start", "a.update"}));
        log.clear();
        node.SetActive(false);
        loop.Step(0.016f);
        node.SetActive(true);
        loop.Step(0.016f);
        // The Step taken while the node was inactive adds nothing, and switching back on does not
        // repeat a.start.
        EXPECT_EQ(log, (Log{"a.disable", "a.enable", "a.update"}));
        log.clear();
        loop.Quit();
        EXPECT_EQ(log, (Log{"a.quit"}));
        log.clear();
    }
    // Leaving the block destroys the scene, which disables a component that is still enabled
    // before destroying it.
    EXPECT_EQ(log, (Log{"a.disable", "a.destroy"}));
}

TEST(Scene, AddWithConfiguresBeforeTheCreationStep)
{
    FrameLoop loop;
    Log log;
    Scene scene(loop);
    Node& node = scene.CreateNode("a");
    // The callable runs on the constructed component before OnCreate. The constructor's "a" is
    // overwritten by "b" in time, so no "a.create" appears.
    Recorder& added = node.AddWith<Recorder>(
        [&log](Recorder& r) {
            log.push_back("configure");
            r.name = "b";  // what the creation step sees
        },
        &log, "a");
    EXPECT_EQ(log, (Log{"configure", "b.create", "b.enable"}));
    EXPECT_EQ(node.Get<Recorder>(), &added);
}

TEST(Scene, DestroyIsDeferredToEndOfFrame)
{
    FrameLoop loop;
    Log log;  // before the scene: components write to it while the scene tears down
    Scene scene(loop);
    Node& parent = scene.CreateNode("parent");
    Node& child = scene.CreateNode("child", &parent);
    child.Add<Recorder>(&log, "c", false);
    // The id is copied now because parent is a dangling reference once the Step below has
    // destroyed the node.
    const auto id = parent.Id();
    scene.Destroy(parent);
    // Destroy merely marks the node: it can still be found until the end of the frame. The child
    // goes with its parent, which is why c.destroy is logged last.
    EXPECT_NE(scene.FindById(id), nullptr);
    loop.Step(0.016f);
    EXPECT_EQ(scene.FindById(id), nullptr);
    EXPECT_EQ(log.back(), "c.destroy");
}

TEST(Scene, WorldPoseFollowsParentAndReparentingKeepsIt)
{
    FrameLoop loop;
    Scene scene(loop);
    Node& root = scene.CreateNode("root");
    Node& child = scene.CreateNode("child", &root);
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({0, 90, 0});
    child.SetLocalPosition({0, 0, 1});
    // The child's local (0, 0, 1) is rotated to (1, 0, 0) and added to the root's (1, 2, 3),
    // giving (2, 2, 3).
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), glm::vec3(2, 2, 3), 1e-5f)))
        << "+z turned 90 degrees about y points to +x";
    // With true the world pose is kept. Without a parent, local and world position are the same,
    // so the local position changes from (0, 0, 1) to (2, 2, 3).
    child.SetParent(nullptr, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.LocalPosition(), glm::vec3(2, 2, 3), 1e-5f)));

    Node& n = scene.CreateNode("euler");
    // Three different non-zero angles, so that mixing up axes between setting and reading would
    // show.
    n.SetLocalEulerAngles({30, 45, 60});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(n.LocalEulerAngles(), glm::vec3(30, 45, 60), 1e-3f)));
}

TEST(Scene, SiblingOrderAndLookups)
{
    FrameLoop loop;
    Log log;  // before the scene: components write to it while the scene tears down
    Scene scene(loop);
    Node& root = scene.CreateNode("root");
    Node& a = scene.CreateNode("a", &root);
    scene.CreateNode("b", &root);
    Node& c = scene.CreateNode("c", &root);
    // Order a, b, c becomes b, c, a; the others close up and keep their relative order.
    a.SetAsLastSibling();
    EXPECT_EQ(root.Child(0).Name(), "b");
    EXPECT_EQ(root.Child(2).Name(), "a");
    c.Add<Recorder>(&log, "c", false);
    EXPECT_EQ(root.GetInChildren<Recorder>(), c.Get<Recorder>());
    // The search upwards begins at the node itself, so c finds its own component.
    EXPECT_EQ(c.GetInParent<Recorder>(), c.Get<Recorder>());
    EXPECT_EQ(scene.Find("root/c"), &c);
    c.SetActive(false);
    // Inactive nodes are skipped unless true is passed, as the next check does.
    EXPECT_EQ(root.GetInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetAllInChildren<Recorder>(true).size(), 1u);
}

}  // namespace
}  // namespace tuko::engine

namespace tuko::engine {
namespace {

// A component that can be copied. Its fields are copied with it, so target still points at the
// original's node until OnCloned translates it.
struct Pointer : Cloneable<Pointer> {
    Node* target = nullptr;
    int value = 0;
    int created = 0;
    void OnCreate() override { ++created; }
    // Map gives the copy of a node inside the cloned tree; a node outside it comes back unchanged,
    // so links to the rest of the scene survive.
    void OnCloned(const CloneMap& map) override { target = map.Map(target); }
};

TEST(Scene, InstantiateDeepCopiesAndRemapsInternalReferences)
{
    FrameLoop loop;
    Scene scene(loop);
    Node& outside = scene.CreateNode("outside");
    Node& original = scene.CreateNode("Tile");
    Node& child = scene.CreateNode("Model", &original);
    child.SetLocalPosition({0, 1, 0});
    child.SetActive(false);
    auto& a = original.Add<Pointer>();
    // One reference points into the copied tree and the other, b.target, out of it, to cover both
    // results of Map.
    a.target = &child;
    a.value = 7;
    auto& b = child.Add<Pointer>();
    b.target = &outside;

    Node& clone = scene.Instantiate(original);
    EXPECT_EQ(clone.Name(), "Tile(Clone)");
    EXPECT_EQ(clone.Parent(), nullptr);
    ASSERT_EQ(clone.ChildCount(), 1u);
    Node& clonedChild = clone.Child(0);
    EXPECT_EQ(clonedChild.Name(), "Model");
    EXPECT_FALSE(clonedChild.ActiveSelf());
    EXPECT_EQ(clonedChild.LocalPosition(), glm::vec3(0, 1, 0));
    auto* ca = clone.Get<Pointer>();
    ASSERT_NE(ca, nullptr);
    EXPECT_NE(ca, &a);
    EXPECT_EQ(ca->value, 7);
    EXPECT_EQ(ca->target, &clonedChild);
    // created was 1 in the original and is copied as 1; the copy's own OnCreate raises it to 2.
    EXPECT_EQ(ca->created, 2) << "the copy has its own creation step";
    EXPECT_EQ(clonedChild.Get<Pointer>()->target, &outside);
}

}  // namespace
}  // namespace tuko::engine

namespace tuko::engine {
namespace {

TEST(Scene, ActivationFollowsTheHierarchyInOrder)
{
    FrameLoop loop;
    Log log;  // before the scene: components write to it while the scene tears down
    Scene scene(loop);
    Node& parent = scene.CreateNode("p");
    Node& child = scene.CreateNode("c", &parent);
    Node& off = scene.CreateNode("off", &parent);
    // Switched off before its component is added, so that component skips enable and start for
    // now.
    off.SetActive(false);
    parent.Add<Recorder>(&log, "p", false);
    child.Add<Recorder>(&log, "c", false);
    off.Add<Recorder>(&log, "off", false);
    loop.Step(0.016f);
    EXPECT_EQ(log, (Log{"p.create", "p.enable", "c.create", "c.enable", "off.create", "p.start", "c.start"}))
        << "an inactive node's component is created but neither enabled nor started";
    log.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    // Both directions go from parent to child and run inside SetActive, without a Step. off stays
    // silent throughout.
    EXPECT_EQ(log, (Log{"p.disable", "c.disable", "p.enable", "c.enable"}));
    EXPECT_FALSE(off.ActiveInHierarchy()) << "its own flag still holds it off";
    log.clear();
    off.SetActive(true);
    loop.Step(0.016f);
    // The start that was held back comes on the first Step after enabling; p and c do not start a
    // second time.
    EXPECT_EQ(log, (Log{"off.enable", "off.start"}));
    EXPECT_EQ(child.GetInParent<Recorder>(), child.Get<Recorder>());
    // x has no Recorder, so the search goes up and stops at the nearest one, c's, not p's.
    EXPECT_EQ(scene.CreateNode("x", &child).GetInParent<Recorder>(), child.Get<Recorder>());
}

// Destroys things from inside its own update.
struct Wrecker : Component {
    Log* log;
    Node* victim = nullptr;
    explicit Wrecker(Log* l) : log(l) {}
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float) override
    {
        log->push_back("wreck");
        if (victim) {
            // The victim is gone when this returns, so the pointer is cleared at once. The
            // wrecker's own node uses the deferred Destroy because its update is still running.
            GetScene().DestroyImmediate(*victim);
            victim = nullptr;
            GetScene().Destroy(GetNode());
        }
    }
    void OnDestroy() override { log->push_back("wrecker.destroy"); }
};

TEST(Scene, DestroyingFromAnUpdateIsSafe)
{
    FrameLoop loop;
    Log log;  // before the scene: components write to it while the scene tears down
    std::vector<std::string> destroyed;
    Scene scene(loop);
    Node& wrecker = scene.CreateNode("wrecker");
    // Created before the victim, so its update comes first and the victim's update of that frame
    // is still pending when it is destroyed.
    auto& w = wrecker.Add<Wrecker>(&log);
    Node& victim = scene.CreateNode("victim");
    scene.CreateNode("victimChild", &victim).Add<Recorder>(&log, "v");
    const auto onNodeDestroying = scene.NodeDestroying.Subscribe([&](Node& n) { destroyed.push_back(n.Name()); });
    loop.Step(0.016f);
    // Drops the entries of the first frame, in which the victim started and updated normally while
    // w.victim was null.
    log.clear();
    w.victim = &victim;
    loop.Step(0.016f);
    EXPECT_EQ(log, (Log{"wreck", "v.disable", "v.destroy", "wrecker.destroy"}))
        << "the victim goes at once and misses its update; the wrecker finishes the frame";
    // A destroyed node is announced before its children, and the deferred wrecker comes last.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"victim", "victimChild", "wrecker"}));
    EXPECT_EQ(scene.Find("wrecker"), nullptr);
    // One more frame after the destruction: a leftover entry in an update list would reach a dead
    // component here.
    loop.Step(0.016f);
}

TEST(Scene, TemplatesNeverRunAndTheirCopiesDo)
{
    FrameLoop loop;
    Log log;  // before the scene: components write to it while the scene tears down
    Scene scene(loop);
    Node& board = scene.CreateNode("board");
    Node& prototype = scene.CreateTemplate("Tile");
    EXPECT_TRUE(prototype.ActiveSelf());
    // The template's own flag is on, so it is held off from above, by its parent. A copy placed
    // under board is therefore active without any switching.
    EXPECT_FALSE(prototype.ActiveInHierarchy());
    scene.CreateNode("Model", &prototype).Add<Pointer>();
    loop.Step(0.016f);
    Node& copy = scene.Instantiate(prototype, &board);
    EXPECT_EQ(copy.Name(), "Tile(Clone)");
    EXPECT_EQ(copy.Parent(), &board);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.Child(0).Name(), "Model") << "only the copied root is renamed";
    EXPECT_NE(copy.GetInChildren<Pointer>(), nullptr);
    EXPECT_EQ(prototype.GetInChildren<Pointer>(), nullptr) << "the template's parts are not active";
    EXPECT_NE(prototype.GetInChildren<Pointer>(true), nullptr);
    // Compares the addresses of the two names, not their text: equal addresses mean the same
    // parent node, which two holders with equal names would not give.
    EXPECT_EQ(&scene.CreateTemplate("Other").Parent()->Name(), &prototype.Parent()->Name()) << "one holder";
}

}  // namespace
}  // namespace tuko::engine
