#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/lifetime/Singleton.h"
#include "core/lifetime/SingletonComponents.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Node;
using Engine::SceneManager;

int g_inits = 0;

class Counter : public Oru::Singleton<Counter> {
    friend class Oru::Singleton<Counter>;
    Counter() = default;
    void Init() override { ++g_inits; }
};

class SceneOne : public Oru::SingletonCompBehavior<SceneOne> {
    void Init() override { ++g_inits; }
};

class Placed : public Oru::SingletonCompBehaviorNoDestroy<Placed> {
    void Init() override { ++g_inits; }
};

class Sound : public Oru::SingletonCompBehaviorAutoCreateNoDestroy<Sound> {
public:
    void Init() override { ++g_inits; }
};

class Swipe : public Oru::SingletonCompBehaviorAutoCreate<Swipe> {};

class SingletonTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        g_inits = 0;
    }
    bool Persistent(Node* node) { return node->GetScene() == &SceneManager::PersistentScene(); }
};

TEST_F(SingletonTest, PlainSingletonIsMadeOnceAndInitedOnce) {
    Counter& first = Counter::Instance();
    EXPECT_EQ(&Counter::Instance(), &first);
    EXPECT_EQ(g_inits, 1);
}

TEST_F(SingletonTest, SceneSingletonKeepsTheFirstAndCountsDuplicates) {
    Node* a = Node::Create("a");
    auto* first = a->AddComponent<SceneOne>();
    EXPECT_EQ(SceneOne::InstanceCount(), 1);
    Node* b = Node::Create("b");
    b->AddComponent<SceneOne>();
    EXPECT_EQ(SceneOne::InstanceCount(), 2);
    EXPECT_EQ(SceneOne::Instance(), first);
    Step();
    EXPECT_EQ(SceneOne::InstanceCount(), 1);
    EXPECT_EQ(b->GetComponent<SceneOne>(), nullptr);  // the duplicate went, its node stayed
    EXPECT_TRUE(Engine::Ref<Node>(b));
    EXPECT_EQ(g_inits, 1);
    Engine::Destroy(first);
    Step();
    EXPECT_EQ(SceneOne::Instance(), nullptr);
    EXPECT_EQ(SceneOne::InstanceCount(), 0);
}

TEST_F(SingletonTest, PlacedPersistentSingletonSurvivesLoadsAndRemovesLaterCopies) {
    SceneManager::CreateScene("first");
    Node* a = Node::Create("ui");
    auto* placed = a->AddComponent<Placed>();
    EXPECT_TRUE(Persistent(a));
    SceneManager::CreateScene("second");
    Node* b = Node::Create("ui copy");
    b->AddComponent<Placed>();
    Step();
    EXPECT_EQ(b->GetComponent<Placed>(), nullptr);
    EXPECT_FALSE(Persistent(b));  // a removed copy does not make its node persistent
    EXPECT_EQ(Placed::Instance(), placed);
    EXPECT_EQ(g_inits, 1);
    Placed::ReleaseInstance();
    EXPECT_EQ(Placed::Instance(), nullptr);
}

TEST_F(SingletonTest, AutoCreatedSingletonLivesOnTheSharedRoot) {
    Sound* sound = Sound::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetNode().Name(), "SingletonObject");
    EXPECT_TRUE(Persistent(&sound->GetNode()));
    EXPECT_EQ(Sound::Instance(), sound);
    EXPECT_EQ(g_inits, 1);

    sound->GetNode().SetName("CompIniter");  // renamed: still found through the cache
    EXPECT_EQ(Oru::SingletonSceneNode::GetObject(), &sound->GetNode());

    Engine::Ref<Sound> old(sound);
    Sound::ReleaseInstance();
    Step();
    EXPECT_FALSE(old);
    ASSERT_NE(Sound::Instance(), nullptr);
    EXPECT_EQ(g_inits, 2);
}

TEST_F(SingletonTest, DuplicateOfAnAutoCreatedPersistentSingletonStillMarksItsNode) {
    Sound::Instance();
    Node* other = Node::Create("other");
    other->AddComponent<Sound>();
    EXPECT_TRUE(Persistent(other));
    Step();
    EXPECT_EQ(other->GetComponent<Sound>(), nullptr);
}

TEST_F(SingletonTest, APlacedCopyOfAnAutoCreatedTypeIsTheInstance) {
    Node* placed = Node::Create("swipe");
    auto* swipe = placed->AddComponent<Swipe>();
    EXPECT_EQ(Swipe::Instance(), swipe);
    EXPECT_FALSE(Persistent(placed));
}

TEST_F(SingletonTest, SharedRootIsFoundByNameOnlyWhenNoneIsCached) {
    Node* placed = Node::Create("SingletonObject");
    EXPECT_EQ(Oru::SingletonSceneNode::GetObject(), placed);
    Oru::SingletonSceneNode::DestroyObject();
    EXPECT_FALSE(Engine::Ref<Node>(placed));
    Node* made = Oru::SingletonSceneNode::GetObject();
    EXPECT_EQ(made->Name(), "SingletonObject");
}

}  // namespace
