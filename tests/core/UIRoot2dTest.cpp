#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/ui/UIRoot2d.h"

namespace {

using Engine::Node;
using Oru::UILayer;
using Oru::UIRoot2d;

class UIRoot2dTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Node* canvas = Node::Create("UIRoot");
        for (const char* name : {"LowLayer", "MidLayer", "HighLayer"}) {  // no HighestLayer
            Node::Create(name, canvas);
        }
        m_root = canvas->AddComponent<UIRoot2d>();
    }
    UIRoot2d* m_root = nullptr;
};

TEST_F(UIRoot2dTest, WindowsStackFiftyApartAndReuseTheTopOrder) {
    m_root->GenSortingOrderList();
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::HighLayer, false), 1050);
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::HighLayer, false), 1100);
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::HighLayer, false), 1150);
    m_root->RemoveSortingOrder(UILayer::HighLayer, 1150);
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::HighLayer, false), 1150);
    m_root->RemoveSortingOrder(UILayer::HighLayer, 1100);
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::HighLayer, false), 1200);
    EXPECT_EQ(m_root->GetSortingOrderList(UILayer::HighLayer), (std::vector<int>{1000, 1050, 1150, 1200}));
}

TEST_F(UIRoot2dTest, MasksLieJustBelowAndAreNotRecorded) {
    m_root->GenSortingOrderList();
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::LowLayer, true), -1001);
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::HighLayer, false), 1050);
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::HighLayer, true), 1049);
    m_root->RemoveSortingOrder(UILayer::HighLayer, 1049);  // harmless
    EXPECT_EQ(m_root->GetSortingOrderList(UILayer::HighLayer), (std::vector<int>{1000, 1050}));
    m_root->GenSortingOrderList();  // once only
    EXPECT_EQ(m_root->GetSortingOrderList(UILayer::HighLayer).size(), 2u);
}

TEST_F(UIRoot2dTest, OrdersBeforeTheListsComeFromThrowAwayLists) {
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::MidLayer, false), 50);
    EXPECT_EQ(m_root->GenerateSortingOrder(UILayer::MidLayer, false), 50);
    EXPECT_TRUE(Printed("Could not find ui layer MidLayer"));
    m_root->GenSortingOrderList();
    EXPECT_EQ(m_root->GetSortingOrderList(static_cast<UILayer>(7)), (std::vector<int>{6000}));
    EXPECT_TRUE(Printed("Could not find ui layer 7"));
}

TEST_F(UIRoot2dTest, LayersAreFoundByNameAndAMissingOneIsReported) {
    m_root->FindLayers();
    EXPECT_EQ(m_root->GetLayerByIndex(1)->Name(), "MidLayer");
    EXPECT_TRUE(Printed("Can not find layer transform HighestLayer"));
    EXPECT_TRUE(Printed("error layer HighestLayer"));
    EXPECT_EQ(m_root->GetLayerByIndex(3), nullptr);
    EXPECT_TRUE(Printed("Error layer index 3"));
    EXPECT_EQ(UIRoot2d::Instance(), m_root);
}

}  // namespace
