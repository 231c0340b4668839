/*
 * Covers ObjectPool, which hands out items in turn and grows when all are in use, and PoolManager,
 * which keeps a pool of scene nodes for each template. The pool tests recognise items by number.
 * The manager tests spawn nodes whose component writes to a shared message list, and call Step to
 * let timers and destruction take effect.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/pool/ObjectPool.h"
#include "core/pool/PoolManager.h"
#include "engine/reflect/TypeBuilder.h"

namespace {

using Engine::Node;
using Engine::Ref;
using Oru::ObjectPool;
using Oru::PoolManager;

struct Thing {
    int id;
};
using ThingPtr = std::shared_ptr<Thing>;

// Global because the probes are created from a template and cannot be handed a pointer to the
// test. SetUp empties it, as it outlives a single test.
std::vector<std::string> g_messages;

// The tests do not call the two methods directly; they are reached through the names given in
// Describe. Changing either string there would stop the messages from arriving.
class SpawnProbe : public Engine::Component {
public:
    void OnSpawned() { g_messages.push_back("spawned"); }
    void OnDespawned() { g_messages.push_back("despawned"); }
    static void Describe(Engine::TypeBuilder<SpawnProbe>& type) {
        type.Base<Engine::Component>()
            .Method("OnSpawned", &SpawnProbe::OnSpawned)
            .Method("OnDespawned", &SpawnProbe::OnDespawned);
    }
};

class ObjectPoolTest : public CoreFixture {
protected:
    // Items are numbered from 0 in the order they are made, so an id tells which container was
    // handed out. The factory captures this, so the pool must not outlive the fixture.
    ObjectPool<ThingPtr> MakePool(int size) {
        return ObjectPool<ThingPtr>([this] { return std::make_shared<Thing>(Thing{m_made++}); }, size);
    }
    int m_made = 0;
};

TEST_F(ObjectPoolTest, HandsOutRoundRobinStartingAtTheSecondContainer) {
    auto pool = MakePool(3);
    EXPECT_EQ(pool.Count(), 3);
    // The position moves on before it is used: three containers are visited as 1, 2 and then 0.
    EXPECT_EQ(pool.GetItem()->id, 1);
    EXPECT_EQ(pool.GetItem()->id, 2);
    EXPECT_EQ(pool.GetItem()->id, 0);
    EXPECT_EQ(pool.CountUsedItems(), 3);
    EXPECT_EQ(pool.GetItem()->id, 3);  // all used: grows by one
    EXPECT_EQ(pool.Count(), 4);
}

TEST_F(ObjectPoolTest, ReleaseTwiceWarnsAndClearForgetsHandedOutItems) {
    auto pool = MakePool(0);
    // A pool of size 0 has nothing ready, so the first request has to make an item.
    ThingPtr item = pool.GetItem();
    EXPECT_EQ(pool.Count(), 1);
    pool.ReleaseItem(item);
    EXPECT_EQ(pool.CountUsedItems(), 0);
    // The item is no longer on record as used, so this release warns and the used count stays at 0
    // instead of dropping below it.
    pool.ReleaseItem(item);
    EXPECT_TRUE(Printed("This object pool does not contain the item provided: "));
    EXPECT_EQ(pool.CountUsedItems(), 0);

    ThingPtr held = pool.GetItem();
    // Clear drops the record of used items but keeps the containers, which is why Count still says
    // 1 below.
    pool.Clear();
    EXPECT_EQ(pool.CountUsedItems(), 0);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_NE(pool.GetItem(), held);  // a cleared item stays used and is not handed out again
}

TEST_F(ObjectPoolTest, NullItemsAreRemovedWhenVisited) {
    int calls = 0;
    // The first item made is null and later ones are live. A pool of one therefore starts with the
    // null; GetItem drops it and makes another, leaving a count of 1, not 2.
    ObjectPool<ThingPtr> pool([&] { return calls++ == 0 ? nullptr : std::make_shared<Thing>(Thing{calls}); },
                              1);
    ThingPtr item = pool.GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(pool.Count(), 1);
}

class PoolManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Registered under the name that the template's component entry uses.
        Engine::Types::Register<SpawnProbe>("SpawnProbe");
        g_messages.clear();
        m_template = Engine::Template::Parse("templates/puff.json",
                                             R"({"name": "Puff", "components": [{"type": "SpawnProbe"}]})");
    }
    PoolManager& Manager() { return *PoolManager::Instance(); }
    std::shared_ptr<const Engine::Template> m_template;
};

TEST_F(PoolManagerTest, SpawnReusesReleasedInstances) {
    Node* a = Manager().SpawnObject(m_template, {1, 2, 3}, Engine::Math::kIdentity);
    Node* b = Manager().SpawnObject(m_template);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Position(), Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(Manager().PoolOf(m_template)->Count(), 2);
    EXPECT_EQ(g_messages, (std::vector<std::string>{"spawned", "spawned"}));
    EXPECT_TRUE(Manager().ReleaseObject(a));
    EXPECT_TRUE(Manager().ReleaseObject(b));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), &Manager().GetNode());
    EXPECT_FALSE(Manager().ReleaseObject(a));  // given back already
    Manager().SpawnObject(m_template);
    Manager().SpawnObject(m_template);
    EXPECT_EQ(Manager().PoolOf(m_template)->Count(), 2);
    // Two spawns, two releases and two more spawns make six messages; the refused third release
    // sends none. The count of 2 shows that the later spawns took the old instances.
    EXPECT_EQ(g_messages.size(), 6u);
    EXPECT_EQ(g_messages[2], "despawned");
}

TEST_F(PoolManagerTest, WarmPoolMakesInactiveInstancesOnce) {
    Manager().WarmPool(m_template, 5);
    // The template has a pool by now, so asking for 10 changes nothing and the size stays 5.
    Manager().WarmPool(m_template, 10);
    EXPECT_EQ(Manager().PoolOf(m_template)->Count(), 5);
    EXPECT_EQ(Manager().GetNode().ChildCount(), 5);
    EXPECT_FALSE(Manager().GetNode().Child(0)->ActiveSelf());
}

TEST_F(PoolManagerTest, DelayedReleaseWaitsOnTheTimer) {
    Node* a = Manager().SpawnObject(m_template);
    EXPECT_TRUE(Manager().ReleaseObject(a, 0.5f));
    // The delay outlasts one default Step but not two. Until it ends, the node stays active
    // although ReleaseObject has already returned true.
    Step();
    EXPECT_TRUE(a->ActiveSelf());
    Step();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Manager().SpawnedCount(), 0);
}

TEST_F(PoolManagerTest, ForeignNodesAndDestroyedInstances) {
    Node* stranger = Node::Create("stranger");
    EXPECT_FALSE(Manager().ReleaseObject(stranger));

    // A handed-out instance that its user destroys: the next spawn makes another.
    Node* a = Manager().SpawnObject(m_template);
    Ref<Node> first(a);
    Engine::Destroy(a);
    // Destruction takes effect during a Step. After that the raw pointer must not be followed,
    // while the Ref can still be tested.
    Step();
    Node* b = Manager().SpawnObject(m_template);
    EXPECT_FALSE(first);
    EXPECT_TRUE(Ref<Node>(b));
    EXPECT_TRUE(b->ActiveInHierarchy());

    // A free instance waiting in the pool that is destroyed: the pool does not
    // hand out the dead node but a live one.
    ASSERT_TRUE(Manager().ReleaseObject(b));
    Ref<Node> freed(b);
    Engine::Destroy(b);
    Step();
    ASSERT_FALSE(freed);
    Ref<Node> fresh(Manager().SpawnObject(m_template));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    // The two records belong to the first instance, which was never released, and to the fresh
    // one. The record of b went away when it was released.
    EXPECT_EQ(Manager().SpawnedCount(), 2) << "the first instance's record stays until it is given back";
}

TEST_F(PoolManagerTest, ADelayedReleaseOfADestroyedInstanceDropsItsRecord) {
    Node* a = Manager().SpawnObject(m_template);
    ASSERT_TRUE(Manager().ReleaseObject(a, 0.5f));
    Engine::Destroy(a);
    Step();
    Step();
    Step();
    // The timer still runs out for the destroyed node, and its record is removed even though there
    // is nothing left to deactivate.
    EXPECT_EQ(Manager().SpawnedCount(), 0);
    EXPECT_EQ(g_messages, (std::vector<std::string>{"spawned"}));  // nothing is sent to a destroyed node
}

TEST_F(PoolManagerTest, ClearPoolDestroysHandedOutInstancesToo) {
    Ref<Node> out(Manager().SpawnObject(m_template));
    Manager().WarmPool(m_template, 3);
    Manager().ClearPool();
    // ClearPool reaches instances that are still in use, so a raw pointer kept across it is left
    // dangling. It also forgets the template's pool, and the spawn below starts a new one with a
    // single instance.
    Step();
    EXPECT_FALSE(out);
    EXPECT_EQ(Manager().PoolOf(m_template), nullptr);
    EXPECT_TRUE(Ref<Node>(Manager().SpawnObject(m_template)));
    EXPECT_EQ(Manager().PoolOf(m_template)->Count(), 1);
}

}  // namespace
