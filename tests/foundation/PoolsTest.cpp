/*
 * Exercises pools that hand out copies of a scene template, and a plain one that makes its objects
 * through a factory. In both kinds, what is returned last is handed out first, and a new object is
 * made once nothing is left to reuse. The scene tests share a fixture whose template carries a
 * value and a child node, so a true copy can be told from an empty one. Nodes are looked up by id
 * after clearing, with one frame stepped in between.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "foundation/ComponentPool.h"
#include "foundation/ObjectPool.h"
#include "foundation/SceneObjectPool.h"

namespace tuko {
namespace {

using engine::FrameLoop;
using engine::Node;
using engine::Scene;

// The copyable component; counting OnEnable calls shows both that the template never ran and that
// a reused copy was switched on a second time.
struct Piece : engine::Cloneable<Piece> {
    int value = 0;
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Derives from Component without Cloneable, so a pool has no way to copy it.
struct Plain : engine::Component {};

struct PoolFixture : ::testing::Test {
    // Declaration order matters here: the scene takes the loop, and the nodes and the piece are
    // made through the scene by their own initialisers.
    FrameLoop loop;
    Scene scene{loop};
    Node& holder = scene.CreateNode("Board");
    Node& original = scene.CreateTemplate("Tile");
    Piece& piece = original.Add<Piece>();
    PoolFixture()
    {
        piece.value = 7;
        scene.CreateNode("Model", &original);
    }
};

TEST_F(PoolFixture, ComponentPoolCopiesTemplateAndReusesLastInFirstOut)
{
    ComponentPool<Piece> pool(piece);
    Piece* a = pool.GetInstance();
    Piece* b = pool.GetInstance();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, &piece);
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(a->GetNode().Name(), "Tile(Clone)");
    EXPECT_EQ(a->GetNode().Parent(), nullptr) << "copies start at the top level";
    EXPECT_TRUE(a->GetNode().ActiveInHierarchy()) << "the template's own flag is on; only its holder is off";
    EXPECT_EQ(a->GetNode().ChildCount(), 1u);
    EXPECT_EQ(piece.enables, 0) << "the template itself never runs";

    a->GetNode().SetParent(&holder);
    // Returned in the order a, b, so the requests below must give b first and then a.
    pool.ReturnInstance(a);
    pool.ReturnInstance(b);
    EXPECT_FALSE(a->GetNode().ActiveSelf());
    EXPECT_FALSE(b->GetNode().ActiveSelf());
    EXPECT_EQ(pool.Count(), 2u);

    EXPECT_EQ(pool.GetInstance(), b);
    Piece* again = pool.GetInstance();
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->GetNode().ActiveSelf());
    // One enable came with the first hand-out and one with the second; the copy began from the
    // template's count of 0.
    EXPECT_EQ(a->enables, 2) << "switched on again";
    EXPECT_EQ(&a->GetNode().GetScene(), &scene);
}

TEST_F(PoolFixture, ClearInstancesDestroysOnlyWhatIsPooled)
{
    ComponentPool<Piece> pool(piece);
    pool.ClearInstances();  // empty: nothing happens
    Piece* kept = pool.GetInstance();
    Piece* pooled = pool.GetInstance();
    const auto keptId = kept->GetNode().Id();
    const auto pooledId = pooled->GetNode().Id();
    pool.ReturnInstance(pooled);
    pool.ClearInstances();
    EXPECT_EQ(pool.Count(), 0u);
    loop.Step(0.016f);
    EXPECT_EQ(scene.FindById(pooledId), nullptr);
    EXPECT_NE(scene.FindById(keptId), nullptr) << "handed-out instances are not affected";
    Piece* fresh = pool.GetInstance();
    EXPECT_NE(fresh->GetNode().Id(), pooledId);
}

TEST_F(PoolFixture, PooledNodeDestroyedElsewhereIsNotHandedOutAgain)
{
    SceneObjectPool pool(original);
    Node* a = pool.GetInstance();
    Node* b = pool.GetInstance();
    a->SetParent(&holder);
    pool.ReturnInstance(b);
    // Now a lies on top of b. Destroying the holder takes a along, so the next request must pass
    // over it to b, and the one after finds nothing left and copies the template.
    pool.ReturnInstance(a);  // left under the board, which is torn down with it
    scene.DestroyImmediate(holder);
    EXPECT_EQ(pool.GetInstance(), b);
    Node* fresh = pool.GetInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Name(), "Tile(Clone)");
    EXPECT_TRUE(fresh->ActiveSelf());
}

TEST_F(PoolFixture, TemplateThatCannotBeCopiedIsReported)
{
    Node& bare = scene.CreateTemplate("Bare");
    Plain& plain = bare.Add<Plain>();
    ComponentPool<Plain> pool(plain);
    engine::log::Capture capture;
    EXPECT_EQ(pool.GetInstance(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot be copied"));
}

TEST(ObjectPool, FactoryOnlyWhenEmptyAndLastInFirstOut)
{
    int made = 0;
    // The counter names each product, so "n2" further down proves that the factory ran exactly
    // twice before.
    ObjectPool<std::unique_ptr<std::string>> pool([&] { return std::make_unique<std::string>("n" + std::to_string(made++)); });
    auto a = pool.GetInstance();
    auto b = pool.GetInstance();
    std::string* first = a.get();
    std::string* second = b.get();
    pool.ReturnInstance(std::move(a));
    pool.ReturnInstance(std::move(b));
    // The returned pointer is a temporary that dies with this statement, so the string is not back
    // in the pool for the next line.
    EXPECT_EQ(pool.GetInstance().get(), second);
    EXPECT_EQ(pool.GetInstance().get(), first);
    EXPECT_EQ(made, 2);
    pool.ReturnInstance(std::make_unique<std::string>("x"));
    pool.ClearInstances();
    EXPECT_EQ(*pool.GetInstance(), "n2");
}

}  // namespace
}  // namespace tuko
