// The start-up asks whether a language has its folder before the paths are
// set up, so the answer must not depend on that order.
#include "data/DataFixture.h"
#include "data/files/PathHelper.h"

namespace {

class LanguageFolderTest : public DataFixture {};

TEST_F(LanguageFolderTest, ALanguageFolderIsFoundBeforeThePathsAreSetUp) {
    std::filesystem::create_directories(content / Oru::PathHelper::AssetBundlePath() /
                                        "assets/bundleediting/resources/zh-cn");
    EXPECT_TRUE(Oru::PathHelper::IsLangExist(Oru::EnumI18nType::kZh_cn));
    EXPECT_FALSE(Oru::PathHelper::IsLangExist(Oru::EnumI18nType::kBr));
}

}  // namespace
