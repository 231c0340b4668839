#include <cstdint>
#include <memory>
#include <vector>

#include "PlatformFixture.h"
#include "platform/haptics/ShakeMgr.h"

namespace {

class RecordingVibrator : public Oru::VibratorService {
public:
    bool present = true;
    std::vector<std::int64_t> lengths;

    bool HasVibrator() override { return present; }
    void Vibrate(std::int64_t milliseconds) override { lengths.push_back(milliseconds); }
    // Patterns leave no trace, so `lengths` holds one-shot requests only.
    void Vibrate(const std::vector<std::int64_t>&, int) override {}
    void Cancel() override {}
};

class ShakeTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Oru::Vibrate::UseService(vibrator);
        shake = Oru::ShakeMgr::Instance();
    }
    void TearDown() override {
        Oru::Vibrate::UseService(nullptr);
        PlatformFixture::TearDown();
    }
    std::shared_ptr<RecordingVibrator> vibrator = std::make_shared<RecordingVibrator>();
    Oru::ShakeMgr* shake = nullptr;
};

TEST_F(ShakeTest, OneVibrationPerGapOfGameTimeWithItsLengthCutToMilliseconds) {
    shake->SetShake(0.05f, 0);
    shake->SetShake(0.05f, 0);  // same frame
    Step(0.02);
    // At the scale that makes 0.05 into 500, this comes to 0.9, which is cut to 0, not rounded to
    // 1, and still reaches the vibrator.
    shake->SetShake(0.00009f, 0);
    EXPECT_EQ(vibrator->lengths, (std::vector<std::int64_t>{500, 0}));

    // At time scale 0 the gap never passes.
    Engine::Time::SetTimeScale(0);
    Step(0.02);
    shake->SetShake(0.05f, 0);
    Engine::Time::SetTimeScale(1);
    EXPECT_EQ(vibrator->lengths.size(), 2u);
}

TEST_F(ShakeTest, TheSwitchAndAMissingVibrator) {
    shake->isShake = false;
    shake->SetShake(0.05f, 0);
    EXPECT_TRUE(shake->canShake);  // the gap clock was not restarted
    // Must be on again, or the next call would leave `canShake` true.
    shake->isShake = true;
    vibrator->present = false;
    shake->SetShake(0.05f, 0);
    EXPECT_FALSE(shake->canShake);  // but it is without a vibrator
    EXPECT_TRUE(vibrator->lengths.empty());
    // Comes after the check on `lengths`, so this call only has to return without a vibrator.
    shake->Taptic(Oru::Feedback::ImpactHeavy);
    EXPECT_FALSE(Oru::TapticMgr::IsSupport());
}

}  // namespace
