/*
 * Builds a book with one active and one inactive skin that share the same two materials, and
 * checks that SkinRenderTop lifts the active skin's second material to the cover queue while the
 * shared material keeps its own queue.
 */
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "level/BookFixture.h"
#include "level/book/BookSkinRenderController.h"

namespace BookTest {
namespace {

using BookSkinRenderControllerTest = BookFixture;

TEST_F(BookSkinRenderControllerTest, TheCoverOfEveryShownSkinDrawsAboveThePageItems) {
    auto lining = std::make_shared<Material>();
    auto cover = std::make_shared<Material>();
    Node* book = Node::Create("book");
    // The book stays inactive until both skins and the controller are in place. The list is read
    // after activation and holds two entries, so the inactive skin is collected too and is passed
    // over only when the queue is raised.
    book->SetActive(false);
    auto* shown = Node::Create("book_cover", book)->AddComponent<SkinnedMeshRenderer>();
    shown->sharedMaterials = {lining, cover};
    Node* hiddenNode = Node::Create("spare_cover", book);
    auto* hidden = hiddenNode->AddComponent<SkinnedMeshRenderer>();
    hidden->sharedMaterials = {lining, cover};
    hiddenNode->SetActive(false);
    auto* lift = book->AddComponent<BookSkinRenderController>();
    book->SetActive(true);
    ASSERT_EQ(lift->bookSkinRenderers.size(), 2u) << "an empty list takes the skins below it";

    lift->SkinRenderTop();
    EXPECT_EQ(shown->sharedMaterials[1]->RenderQueue(), PageGeometry::kCoverQueue);
    EXPECT_NE(shown->sharedMaterials[0]->RenderQueue(), PageGeometry::kCoverQueue);
    EXPECT_NE(hidden->sharedMaterials[1]->RenderQueue(), PageGeometry::kCoverQueue);
    EXPECT_NE(cover->RenderQueue(), PageGeometry::kCoverQueue) << "the shared cover material is left alone";
}

}  // namespace
}  // namespace BookTest
