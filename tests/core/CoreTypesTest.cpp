/*
 * Calls helper methods by type and method name through the engine's type registry and checks both
 * their results and their effect on real nodes. Call does the lookup and passes the arguments as
 * Value items, so the conversions to and from Value are tested along with the helpers. The UI root
 * test also adds its component from the registered description instead of the C++ type.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/scene/GameUtil.h"
#include "core/ui/UIRoot2d.h"
#include "core/util/RandomSource.h"
#include "engine/reflect/TypeBuilder.h"

namespace {

using Engine::Value;

// The number of arguments takes part in the lookup, so it must match the method exactly. The
// object stays null for static methods; instance methods need theirs.
Value Call(std::string_view type, std::string_view method, std::vector<Value> args, void* object = nullptr) {
    const Engine::TypeInfo* info = Engine::Types::Find(type);
    EXPECT_NE(info, nullptr) << type;
    const Engine::MethodInfo* found = info->FindMethod(method, static_cast<int>(args.size()));
    EXPECT_NE(found, nullptr) << method;
    return found->invoke(object, args);
}

class CoreTypesTest : public CoreFixture {};

TEST_F(CoreTypesTest, ScriptsReachTheDescribedHelpers) {
    EXPECT_EQ(Call("Oru.StringHelper", "Camel", {"Hello_World"}).AsString(), "helloWorld");
    EXPECT_EQ(Call("Oru.StringHelper", "Snake", {"HelloWorld"}).AsString(), "_hello_world");
    // Ten items at three to a line fill three lines and start a fourth, so the division rounds up.
    EXPECT_EQ(Call("GameUtil", "GetLineCount", {10, 3}).AsInt(), 4);
    EXPECT_EQ(Call("GameUtil", "HexRGBToColor", {"FF0000"}).AsVector4(), Engine::Vector4(1, 0, 0, 1));
    // The fixed seed makes the shuffle repeatable.
    Oru::RandomSource::Seed(3);
    Engine::ValueList ordered = {1, 2, 3, 4, 5, 6, 7, 8};
    Engine::ValueList shuffled = Call("GameUtil", "Shuffle", {ordered}).AsList();
    ASSERT_EQ(shuffled.size(), ordered.size());
    std::vector<int> items;
    for (const Value& item : shuffled) {
        items.push_back(item.AsInt());
    }
    EXPECT_NE(items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));  // 1 in 40320 to be left as it was
    // Sorting brings back the original order only if the shuffle neither lost nor doubled an item.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    Engine::Node* node = Engine::Node::Create("n");
    Call("SceneNodeExtention", "CustomSetActive", {node, false});
    EXPECT_FALSE(node->ActiveSelf());
}

TEST_F(CoreTypesTest, TheUiRootIsPlacedFromItsDescription) {
    Engine::Node* canvas = Engine::Node::Create("UIRoot");
    Engine::Node::Create("MidLayer", canvas);
    auto* root = static_cast<Oru::UIRoot2d*>(canvas->AddComponent(*Engine::Types::Find("Oru.UIRoot2d")));
    // Called after MidLayer has been created below the canvas, so that the layer is there to be
    // found.
    root->FindLayers();
    EXPECT_EQ(Call("Oru.UIRoot2d", "Instance", {}).AsObject(), root);
    Call("Oru.UIRoot2d", "GenSortingOrderList", {}, root);
    root->GenerateSortingOrder(Oru::UILayer::MidLayer, false);
    Call("Oru.UIRoot2d", "RemoveSortingOrder", {Oru::UILayer::MidLayer, 50}, root);
    EXPECT_EQ(root->GetSortingOrderList(Oru::UILayer::MidLayer), (std::vector<int>{0}));
    EXPECT_EQ(Call("Oru.UIRoot2d", "GetLayerByIndex", {1}, root).AsObject()->Name(), "MidLayer");
}

}  // namespace
