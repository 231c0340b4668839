// The game's own book, picker and page templates with their models and clips,
// read from the packed content.
#include <filesystem>

#include "core/scene/AniWrapper.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveCtrl.h"
#include "engine/anim/Animator.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "level/BookFixture.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/TearControl.h"
#include "level/service/LvMgr.h"
#include "level/steps/BaseStep.h"
#include "level/steps/StepManager.h"
#include "support/PackedContent.h"

namespace BookTest {
namespace {

namespace fs = std::filesystem;

// Wires the book, picker and page desk together by hand, because the templates are instantiated
// separately and know nothing of each other. Tests then start a phase on the book and wait for its
// "NextStep" events, which m_nextStep counts over the whole test.
class BookTemplateTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        // The process id keeps test processes that run side by side out of each other's data
        // folder.
        m_data = fs::temp_directory_path() / ("folio-book-" + std::to_string(::getpid()));
        fs::create_directories(m_data);
        Application::SetDataFolder(m_data.string());
        Preferences::Reload();
        // Whatever was mounted before is dropped first, so that assets come from the packed
        // content alone. The mount has to precede Initialize, which reads the asset map from it.
        Resources::UnmountAll();
        TestSupport::MountPackedContent();
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        Oru::CrossCtxEvtManager::AddNoArgEvtListener(BookAniCtrl::kNextStep, m_nextStep);

        Node::Create("Level")->AddComponent<Oru::LvMgr>();
        Node* steps = Node::Create("Steps");
        stepManager = steps->AddComponent<Oru::StepManager>();
        // Three groups with one step each are enough for the longest run here: opening, tearing
        // and the picker's group take the step index from 0 to 3.
        for (int i = 0; i < 3; ++i) {
            auto group = std::make_shared<Oru::StepInfoList>();
            group->baseHandleList.emplace_back(Node::Create("step", steps)->AddComponent<Oru::BaseStep>());
            stepManager->stepList.push_back(group);
        }
        hierarchy = Node::Create("Hierarchy")->AddComponent<HierarchyCtrl>();
        putPage = Node::Create("PutPage");
        putPage->SetPosition({0, PageGeometry::kDeskPageY, 0});
        Node* pickerNode = Resources::Load<Template>("templates/paper_picker.json")->Instantiate();
        picker = pickerNode->GetComponent<QueuePageCtrl>();
        picker->hierarchyCtrl = hierarchy;
        picker->pageNode = putPage;
        Node* bookNode = Resources::Load<Template>("templates/book.json")->Instantiate();
        book = bookNode->GetComponent<BookAniCtrl>();
        book->putPageNode = putPage;
        book->queuePageCtrl = picker;
        book->stepManager = stepManager;
        // Picker and book refer to each other, so this link can be set only once both exist.
        picker->bookAniCtrl = book;
        Step();
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to leave the bus before the fixture is
        // destroyed. It is removed with the same Action object that was added.
        Oru::CrossCtxEvtManager::RemoveNoArgEvtListener(BookAniCtrl::kNextStep, m_nextStep);
        BookFixture::TearDown();
        Resources::UnmountAll();
        fs::remove_all(m_data);
    }
    /// Steps until "NextStep" has come `count` times in all, for at most `seconds`.
    bool RunUntilNextStep(std::size_t count, double seconds) {
        // The count is a running total, so a test passes 1, 2, 3 for its successive phases. If the
        // total has already been reached, no frame is run. With a limit of 5 seconds the loop
        // gives up after about 150 frames.
        for (double t = 0; t < seconds && nextSteps < count; t += kFrame) {
            Step();
        }
        return nextSteps >= count;
    }

    Oru::StepManager* stepManager = nullptr;
    HierarchyCtrl* hierarchy = nullptr;
    Node* putPage = nullptr;
    QueuePageCtrl* picker = nullptr;
    BookAniCtrl* book = nullptr;
    std::size_t nextSteps = 0;

private:
    Action m_nextStep{nullptr, "count NextStep", [this] { ++nextSteps; }};
    fs::path m_data;
};

TEST_F(BookTemplateTest, TheBookOpensLetsItsPageGoAndClosesOverTheNewOne) {
    ASSERT_TRUE(book->animator && book->aniWrapper && book->tearControl && book->pageTran);
    EXPECT_FALSE(book->animator->Enabled());
    book->OpenBookPlay();
    ASSERT_TRUE(RunUntilNextStep(1, 5));
    EXPECT_EQ(book->animator->CurrentState().name, "open_loop");

    // The page curls as the tear drags it.
    book->tearControl->SetTearFilm(0.2f);
    const auto& bent = book->tearControl->m_mesh->Positions();
    // Starting from 0 means that a sheet still lying flat at height 0 cannot pass the check below.
    float highest = 0;
    for (const Vector3& vertex : bent) {
        highest = std::max(highest, vertex.y);
    }
    EXPECT_GT(highest, 0.5f);

    // Below the level at which papers are offered, the default page comes.
    SaveCtrl::Instance().curLevel = 1;
    SaveCtrl::Instance().selectPageLevel = 3;
    book->MoveOutBook();
    ASSERT_TRUE(RunUntilNextStep(2, 5));
    EXPECT_EQ(stepManager->StepIndex(), 3) << "open, tear, and the picker's group passed over";
    ASSERT_EQ(book->holeTranList.size(), 4u);
    ASSERT_TRUE(hierarchy->page);
    EXPECT_EQ(hierarchy->page->Name(), "page_mesh");
    EXPECT_NEAR(hierarchy->page->LossyScale().x, PageGeometry::kModelScale, 1e-4);
    EXPECT_NEAR(hierarchy->page->Position().y, PageGeometry::kDeskPageY, 1e-4);

    // The book now works with the new page instead of the one it let go, and closes over that.
    // Afterwards the page hangs below the animated node, so it moves with the book.
    book->pageTran = hierarchy->page;
    book->PutBackBook();
    ASSERT_TRUE(RunUntilNextStep(3, 6));
    EXPECT_NEAR(glm::length(book->GetNode().Position()), 0, 1e-3);
    EXPECT_EQ(hierarchy->page->Parent(), &book->aniWrapper->GetNode());

    // The closing show lifts the cover above every page item.
    book->PlayShow();
    Run(0.2);
    auto* cover = book->GetNode().GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->materials()[1]->RenderQueue(), PageGeometry::kCoverQueue);
}

TEST_F(BookTemplateTest, PendantsAndCoversShowByName) {
    // The payload is the name of the child to show. PubEvt calls its listeners before it returns,
    // so the checks need no frame in between.
    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kSetPendantShow, std::string("pendant_heart"));
    ASSERT_TRUE(book->m_pendant);
    EXPECT_TRUE(book->m_pendant->FindChild("swing/pendant_heart")->ActiveSelf());
    EXPECT_FALSE(book->m_pendant->FindChild("swing/pendant_bell")->ActiveSelf());
    EXPECT_TRUE(FindNode("emoji_happy")) << "the change plays its effects";
    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kSelectCoverShow, std::string("cover_star"));
    ASSERT_EQ(book->coverPendantList.size(), 3u);
    for (const Ref<Node>& cover : book->coverPendantList) {
        // Comparing the two conditions checks both directions: the named cover is on, and the
        // other two are off.
        EXPECT_EQ(cover->ActiveSelf(), cover->Name() == "cover_star");
    }
}

}  // namespace
}  // namespace BookTest
