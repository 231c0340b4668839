/*
 * Sends analytics to a local HTTP server while the test steps frames by hand, then checks the
 * request and the console. A good answer must be printed; a failed post must print no such line.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/scene/GameUtil.h"
#include "core/time/Runloop.h"
#include "support/LoopbackHttp.h"

namespace {

class AnalyticsPostThreadTest : public CoreFixture {
protected:
    /// Steps frames until the console shows the text; false when it never does.
    bool StepUntilPrinted(const std::string& text) {
        for (int frame = 0; frame < 1000; ++frame) {
            if (Printed(text)) {
                return true;
            }
            Step(1.0 / 30);
            // Stepping alone takes hardly any real time, so the pause lets the post travel. The
            // limit of 1000 frames means at least two seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

TEST_F(AnalyticsPostThreadTest, TheFormCarriesTheDeviceAndGameFields) {
    Oru::Runloop::Instance();
    TestSupport::LoopbackHttp server([](const std::string&) {
        return TestSupport::LoopbackHttp::Answer{200, "ok"};
    });
    GameUtil::SendDataToServer(server.Url("/stats"), {{"level", "3"}});
    ASSERT_TRUE(StepUntilPrinted("Post==>>>ok")) << "the answer reaches the console once the post is back";
    ASSERT_EQ(server.Requests(), 1);
    std::string request = server.Seen().front();
    // Finding the text at position 0 makes this a test of the beginning.
    EXPECT_EQ(request.rfind("POST /stats?", 0), 0u) << request;
    for (const char* field :
         {"level=3", "platform=Android", "device_model=", "system_version=", "gamekey=folio"}) {
        EXPECT_NE(request.find(field), std::string::npos) << field << " in " << request;
    }

    TestSupport::LoopbackHttp failing([](const std::string&) {
        return TestSupport::LoopbackHttp::Answer{500, "no"};
    });
    GameUtil::SendDataToServer(failing.Url("/stats"), {});
    for (int frame = 0; frame < 200 && failing.Requests() == 0; ++frame) {
        Step(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The request has arrived by now, but its answer may not have; these frames give an unwanted
    // line the chance to appear.
    for (int frame = 0; frame < 50; ++frame) {
        Step(1.0 / 30);
    }
    EXPECT_FALSE(Printed("Post==>>>no")) << "a failed post leaves no line of its own";
}

}  // namespace
