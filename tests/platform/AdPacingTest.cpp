/*
 * Checks when an interstitial may show, either by counting levels or by waiting on the game clock,
 * and what the rewarded road answers. A test asks `ads` for an ad, then plays the player's part by
 * finishing or dismissing `inter` or `reward`. It then compares the callbacks that ran, the posted
 * outcome texts and the provider's calls. In these tests an `interstitialNum` of 2 selects the
 * level road and 0 the time road. Outcomes() grows over a test, so later expectations repeat the
 * earlier entries.
 */
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "core/events/EventBuses.h"

namespace {

using Oru::AdAction;
using Oru::AdResultCallback;

class AdPacingTest : public PlatformFixture {
protected:
    /// Asks the level road for level `level`; answers which callbacks ran.
    std::string ByLimit(const std::string& level, bool withNoReady = false) {
        // Letters are added in the order things happen. "shownE" means the ad was up first and the
        // callback came when it closed; a bare "E" means the game went straight on. An early
        // callback would read "Eshown".
        std::string ran;
        // Left empty unless asked for, which is how the road sees a caller with no separate answer
        // for a missing ad.
        AdAction noReady;
        if (withNoReady) {
            noReady = AdAction([&ran] { ran += "N"; });
        }
        ads->PlayInterAdByLimit(AdAction([&ran] { ran += "E"; }), level, "reason", "levelView", "1", noReady);
        // An open ad is closed before returning, because the callbacks hold a reference to the
        // local `ran`.
        if (inter->Showing()) {
            ran += "shown";
            inter->Finish();
        }
        return ran;
    }
    // The returned copy holds just what was answered during the call. An empty list means an ad is
    // waiting for the player; {0} or {1} means the road decided at once. Later answers land in
    // `results`.
    std::vector<int> Rewarded() {
        results.clear();
        ads->SameLoadRewarded(AdResultCallback([this](int r) { results.push_back(r); }), "4", "coins", "2",
                              "resultView", "btn_coin");
        return results;
    }
    // A member and not a local, since the callback may run after Rewarded() has returned.
    std::vector<int> results;
};

TEST_F(AdPacingTest, LevelRoadShowsEveryNthLevelFromTheStartLevel) {
    ads->startLv = 3;
    ads->interstitialNum = 2;
    struct Case {
        std::string level;
        std::string ran;
    };
    // With start 3 and step 2, a level shows when it is at least 3 and its distance from 3 is
    // even: 3, 5 and 7 show, 4 does not. Level 1 is also an even distance away, so the start needs
    // its own check. "05" counts as 5, while "x7" and "" just go on.
    const Case cases[] = {{"1", "E"},       {"2", "E"},      {"3", "shownE"}, {"4", "E"}, {"5", "shownE"},
                          {"05", "shownE"}, {"7", "shownE"}, {"x7", "E"},     {"", "E"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ByLimit(c.level), c.ran) << "level " << c.level;
    }
    EXPECT_EQ(ads->LastLevel(), 7);  // the texts that are no number leave it alone
    // One record each for "3", "5", "05" and "7"; levels passed without an ad post nothing.
    EXPECT_EQ(Outcomes(), (std::vector<std::string>(4, "2000/2005/1")));
    // The level road keeps no time: the time road may show at once.
    EXPECT_EQ(ads->RecordTime(), 0);
}

TEST_F(AdPacingTest, LevelRoadWithoutAnAdPostsMissingAndPrefersTheNoReadyCallback) {
    inter->loaded = false;
    // Just one of the two callbacks runs: the no-ready one if given, otherwise the normal one, so
    // the game goes on either way.
    EXPECT_EQ(ByLimit("2", true), "N");
    EXPECT_EQ(ByLimit("2", false), "E");
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"2000/2005/2", "2000/2005/2"}));
    Record first = Records().at(0);
    std::vector<std::string> keys;
    for (const auto& entry : first) {
        keys.push_back(entry.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"actionId", "moduleId", "parama", "paramb", "paramc", "paramd",
                                              "parame", "udid", "platform", "deviceModel", "systemVersion",
                                              "gamekey", "version"}));
    // The indexes follow the key list above: 2 is parama, 5 is paramd and 8 is platform. A change
    // in key order moves them.
    EXPECT_EQ(first[2].second, "2");
    EXPECT_EQ(first[5].second, "reason");
    EXPECT_EQ(first[8].second, "Android");
}

TEST_F(AdPacingTest, TimeRoadWaitsStrictlyLongerThanTheGapOnTheGameClock) {
    ads->interstitialNum = 0;
    Advance(100);  // game clock about 100
    // No frame runs between this reading and the show, so the two times can be compared for exact
    // equality.
    double shownAt = Engine::Time::GameTime();
    EXPECT_EQ(ByLimit("4"), "shownE");
    EXPECT_EQ(ads->RecordTime(), shownAt);
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"2000/2005/1"}));
    // `lv` joins the level "4" with the "1" that ByLimit passes after the view name.
    EXPECT_EQ(
        provider->calls.back(),
        "TrackWithArgs ad_click ad_id=local-interstitial view_reason=reason ad_type=interstitial_ad lv=4-1");

    Advance(15);
    // The next check is about the boundary itself, so the test stops if the clock is not exactly
    // there. At 15 the ad is still held back; a quarter second later, at 15.25, it shows.
    ASSERT_EQ(Engine::Time::GameTime() - shownAt, 15);
    EXPECT_EQ(ByLimit("4"), "E");
    Step(0.25);
    EXPECT_EQ(ByLimit("4"), "shownE");

    // Time stands still at time scale 0 (the exit panel).
    Engine::Time::SetTimeScale(0);
    Advance(100);
    EXPECT_EQ(ByLimit("4"), "E");
    // The time scale belongs to the engine and not to this test, so it is put back.
    Engine::Time::SetTimeScale(1);
}

TEST_F(AdPacingTest, OffAHandsetEverythingGoesStraightOnAndTheRewardIsGranted) {
    Engine::Application::SetMobile(false);
    // The time road would be due at this clock, as the test above shows, so going straight on
    // comes from the platform and not from the pacing.
    ads->interstitialNum = 0;
    Advance(100);
    EXPECT_EQ(ByLimit("2"), "E");
    EXPECT_EQ(Rewarded(), (std::vector<int>{1}));
    std::vector<std::string> ids;
    manager->ShowInterstitialAd(Oru::AdIdCallback([&ids](const std::string& id) { ids.push_back(id); }), {});
    manager->ShowRewardAd(Oru::AdIdCallback([&ids](const std::string& id) { ids.push_back("r" + id); }), {},
                          {});
    // The id handed back is empty; the "r" prefix shows that the second callback ran too.
    EXPECT_EQ(ids, (std::vector<std::string>{"", "r"}));
    EXPECT_TRUE(Records().empty());

    // The stand-by network never has an ad and never rewards.
    Oru::VantrelAdSdk& standBy = Oru::VantrelAdSdk::Instance();
    EXPECT_EQ(&standBy, &Oru::VantrelAdSdk::Instance());
    EXPECT_FALSE(standBy.IsRVReady());
    bool rewarded = false;
    // The flag is set whatever value is passed, so this checks that the callback does not run at
    // all, not just that it brings no reward.
    standBy.ShowRVAd("levelView", Engine::Delegate<void(bool)>([&rewarded](bool) { rewarded = true; }));
    standBy.ShowInterstitialAd("levelView");
    EXPECT_FALSE(rewarded);
}

TEST_F(AdPacingTest, RewardedRoadCallsBackOnceForEachOutcome) {
    // Watched to the end: rewarded, recorded, reported to the providers.
    EXPECT_TRUE(Rewarded().empty());
    ASSERT_TRUE(reward->Showing());
    reward->Finish();
    // A second finish must add neither a second reward nor a second record.
    reward->Finish();
    EXPECT_EQ(results, (std::vector<int>{1}));
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"2000/2002/1"}));
    EXPECT_EQ(ads->RecordTime(), Engine::Time::GameTime());
    EXPECT_EQ(provider->calls.at(0), "RewardVideoEnd reward_type=coins|4|2");
    EXPECT_EQ(provider->calls.at(1),
              "TrackWithArgs ad_click ad_id=local-reward view_reason=coins ad_type=reward_ad lv=4-2");

    // Closed early: no reward, nothing recorded.
    EXPECT_TRUE(Rewarded().empty());
    reward->Dismiss();
    // Once dismissed, the ad is settled: a late finish cannot turn the 0 into a 1.
    reward->Finish();
    EXPECT_EQ(results, (std::vector<int>{0}));
    EXPECT_EQ(Outcomes().size(), 1u);

    // Offline: 0 at once.
    m_reach = Engine::NetworkReachability::NotReachable;
    EXPECT_EQ(Rewarded(), (std::vector<int>{0}));
    // The network comes back first, so that the next answer depends on the switch alone.
    m_reach = Engine::NetworkReachability::ViaLocalAreaNetwork;

    // Switched off: granted without an ad.
    manager->SetRewardToggle(false);
    EXPECT_EQ(Rewarded(), (std::vector<int>{1}));
    EXPECT_FALSE(reward->Showing());
    EXPECT_EQ(Outcomes().size(), 1u);
}

TEST_F(AdPacingTest, RewardedRoadFallsBackToAnInterstitial) {
    reward->loaded = false;
    // The fallback closes: rewarded.
    EXPECT_TRUE(Rewarded().empty());
    ASSERT_TRUE(inter->Showing());
    inter->Finish();
    EXPECT_EQ(results, (std::vector<int>{1}));
    // The missing rewarded ad is recorded before the interstitial that takes its place.
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"2000/2002/2", "2000/2005/1"}));

    // Neither is loaded: both missing, then 0.
    inter->loaded = false;
    EXPECT_EQ(Rewarded(), (std::vector<int>{0}));
    EXPECT_EQ(Outcomes(),
              (std::vector<std::string>{"2000/2002/2", "2000/2005/1", "2000/2002/2", "2000/2005/2"}));

    // No reward part at all counts as not loaded.
    ads->rewardAd = nullptr;
    inter->loaded = true;
    EXPECT_TRUE(Rewarded().empty());
    inter->Dismiss();
    EXPECT_EQ(results, (std::vector<int>{1}));
}

TEST_F(AdPacingTest, ScriptFacingHelpersCallBackOnceAndLevelEventsAreHeard) {
    int done = 0;
    Oru::OstraneAnalysis::PlayInsertAd(AdAction([&done] { ++done; }), "2", "1", "levelView", "next");
    ASSERT_TRUE(inter->Showing());
    inter->Finish();
    Oru::OstraneAnalysis::PlayRewardAd(AdAction([&done] { ++done; }), "2", "1", "levelView", "btn_key",
                                       "key");
    // This helper's callback takes no result, so it runs for a dismissed ad as well.
    reward->Dismiss();
    EXPECT_EQ(done, 2);

    Oru::CrossCtxEvtManager::PubEvt("CurLevel", Engine::Value(9));
    Oru::CrossCtxEvtManager::PubEvt("InterstitialLimitLv", Engine::Value(4));
    EXPECT_EQ(ads->LastLevel(), 9);
    EXPECT_EQ(ads->LimitLevel(), 4);
}

TEST_F(AdPacingTest, VideoRecordsOfTheReportingNetworkCarryNoLevelIdParameter) {
    Engine::Node* node = Engine::Node::Create("Tembry");
    auto* tembry = node->AddComponent<Oru::TembryAdSdk>();
    // The new network borrows the fixture's ad parts, so finishing `reward` drives it as well.
    tembry->rewardAd = reward;
    tembry->interstitialAd = inter;
    manager->adSdk = tembry;
    Oru::OstraneAnalysis::LevelId = 7;
    std::vector<int> got;
    tembry->SameLoadRewarded(AdResultCallback([&got](int r) { got.push_back(r); }), "3", "skip", "1",
                             "levelView", "btn_skip");
    reward->Finish();
    EXPECT_EQ(got, (std::vector<int>{1}));
    EXPECT_EQ(Outcomes(), (std::vector<std::string>{"2000/2003/1", "2000/2004/1", "2000/2002/1"}));
    std::vector<Record> records = Records();
    // Six fields of its own plus the six the poster adds. The record in the missing-ad test has
    // seven of its own; the one absent here is parame.
    EXPECT_EQ(records[0].size(), 6u + 6u);
    EXPECT_EQ(records[0][5].second, "skip");
    // The outcome record does carry parame, filled from the LevelId set above.
    EXPECT_EQ(records[2][6], (std::pair<std::string, std::string>("parame", "7")));
    EXPECT_TRUE(Printed("激励广告开始播放  skip"));
}

}  // namespace

namespace {

TEST_F(AdPacingTest, TheLocalAdIsACardThatIsFinishedOrDismissedOnce) {
    using Oru::LocalCard;
    EXPECT_EQ(Rewarded(), std::vector<int>{});
    ASSERT_TRUE(LocalCard::Top());
    EXPECT_EQ(LocalCard::Top()->title->text, "Rewarded ad");
    LocalCard::Top()->Decline();
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_FALSE(LocalCard::Top());
    EXPECT_FALSE(reward->Showing());

    Rewarded();
    LocalCard* card = LocalCard::Top();
    card->Accept();
    // The same card is accepted again with no frame in between; the second press must not add a
    // result.
    card->Accept();
    EXPECT_EQ(results, std::vector<int>{1});

    std::string ran;
    ads->PlayInterstitialAd("levelView", AdAction([&ran] { ran += "E"; }), "4", "1", {}, "reason");
    ASSERT_TRUE(LocalCard::Top());
    EXPECT_TRUE(LocalCard::Top()->declineButton.Get() == nullptr) << "an interstitial is only closed";
    LocalCard::Top()->Accept();
    EXPECT_EQ(ran, "E");

    // Code that finishes the ad takes its card away too, and a part that dies takes its card along.
    Rewarded();
    card = LocalCard::Top();
    reward->Finish();
    EXPECT_TRUE(card->Closed());
    Rewarded();
    card = LocalCard::Top();
    Engine::Destroy(reward);
    // A frame is run before looking, so that the destruction can take effect.
    Step();
    EXPECT_FALSE(LocalCard::Top());
}

}  // namespace
