/*
 * Covers two components on nodes built in code: the SoundManager with its reused audio sources,
 * and the view that shows a model in a picture through a render texture. Sounds are rows of silent
 * clips, so only states, counts and lengths are checked. The avatar tests build a small model
 * scene, a camera and a picture, and then turn the model through pointer input. Console lines are
 * collected, since a view without its picture reports that only as text.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/Console.h"
#include "data/saves/AppData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/graphics/RawImage.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderTexture.h"
#include "ui/UiPointerFixture.h"
#include "ui/avatar/AvatarRenderTextureScript.h"
#include "ui/sound/SoundManager.h"

using namespace UiTest;
using Tallowick::SoundInfo;
using Tallowick::SoundManager;
using SoundId = Enums::SoundId;
using SoundType = Enums::SoundType;

namespace {

class StudioPanelsTest : public UiPointerFixture {
protected:
    void SetUp() override {
        UiPointerFixture::SetUp();
        // Set after the base SetUp, so lines written while the fixture is built are not collected.
        Oru::Console::SetSink(
            [this](Oru::Console::Level, std::string_view line) { console.emplace_back(line); });
    }
    void TearDown() override {
        // Removed first, because the sink writes into a member of this fixture and the base
        // teardown may still log.
        Oru::Console::SetSink(nullptr);
        UiPointerFixture::TearDown();
    }
    // The clip is 22050 samples of silence. Each call makes a new clip, so two rows with the same
    // clip name still hold different objects.
    static std::shared_ptr<SoundInfo> Row(SoundId id, SoundType type, const std::string& clip) {
        auto row = std::make_shared<SoundInfo>();
        row->id = id;
        row->type = type;
        row->clip = std::make_shared<AudioClip>(clip, std::vector<std::int16_t>(22050, 0));
        return row;
    }
    /// A model scene with its camera and mount, and a picture of `size` showing it.
    AvatarRenderTextureScript* Avatar(Vector2 size, bool withModel = true) {
        Node* scene = Node::Create("AvatarScene");
        Node::Create("RenderTextureCamera", scene)->AddComponent<Camera>();
        Node::Create("Container", scene);
        Node* canvas = MakeCanvas();
        Node* picture = MakeImage(canvas, "picture", {375, 667}, size);
        // The picture's Image has to go before a RawImage can take its place. The step after this
        // lets the removal happen, as destroyed components leave at the frame's end.
        Destroy(picture->GetComponent<Image>());
        Step();
        picture->AddComponent<RawImage>();
        auto* view = picture->AddComponent<AvatarRenderTextureScript>();
        // The scene and the model are set before the step, so the view finds both in its first
        // frame.
        view->AvatarRenderGO = scene;
        if (withModel) {
            view->ModelGO = Node::Create("model");
        }
        Step();
        return view;
    }

    std::vector<std::string> console;
};

TEST_F(StudioPanelsTest, SoundManagerReusesOnlyIdleSourcesOfTheSameClip) {
    // AppData is shared by the whole process, so each sound test sets the switches it depends on.
    Tallowick::AppData::Instance().isEffectOn = true;
    Tallowick::AppData::Instance().isMusicOn = false;
    auto* sounds = Node::Create("sounds")->AddComponent<SoundManager>();
    sounds->soundInfos = {Row(SoundId::点击按钮, SoundType::SoundEffect, "click"),
                          Row(SoundId::金币, SoundType::SoundEffect, "coins"),
                          Row(SoundId::SoundBGM, SoundType::SoundMusic, "theme")};
    EXPECT_EQ(SoundManager::instance_sound(), sounds);
    ASSERT_TRUE(sounds->musicAudio);
    EXPECT_TRUE(sounds->musicAudio->loop);

    // The volume is kept within 0 to 1: infinity ends at 1, and NaN, which no comparison would
    // catch, counts as 0.
    sounds->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(sounds->volume(), 0) << "a volume that is no number is none";
    sounds->SetVolume(std::numeric_limits<float>::infinity());
    EXPECT_EQ(sounds->volume(), 1);
    sounds->SetVolume(0.5f);
    EXPECT_EQ(sounds->volume(), 0.5f);
    sounds->Play(SoundId::点击按钮, false, {});
    ASSERT_EQ(sounds->effectAudios.size(), 1u);
    EXPECT_EQ(sounds->effectAudios[0]->volume, 1) << "sources made later keep the default volume";
    // The source made for the first play is still busy, so the same clip gets a second one.
    sounds->Play(SoundId::点击按钮, false, {});
    EXPECT_EQ(sounds->effectAudios.size(), 2u) << "the first is still playing";
    sounds->effectAudios[0]->Stop();
    sounds->effectAudios[1]->Stop();
    // Both sources are idle but hold "click". The coins therefore get a third source rather than a
    // changed clip in an old one.
    sounds->Play(SoundId::金币, true, {});
    EXPECT_EQ(sounds->effectAudios.size(), 3u) << "idle sources of another clip are not taken";
    EXPECT_TRUE(sounds->effectAudios[2]->loop);
    sounds->PauseSound(SoundId::金币);
    EXPECT_FALSE(sounds->effectAudios[2]->IsPlaying());
    // One source plays again, so that pausing a sound without a row would show if it touched the
    // others.
    sounds->effectAudios[0]->Play();
    sounds->PauseSound(SoundId::电梯);  // no row: nothing happens
    EXPECT_TRUE(sounds->effectAudios[0]->IsPlaying()) << "another sound plays on";
    EXPECT_EQ(sounds->effectAudios.size(), 3u);
    sounds->effectAudios[0]->Stop();

    // With music off the clip is still put in place; it is just not started.
    sounds->Play(SoundId::SoundBGM, false, {});
    EXPECT_EQ(sounds->musicAudio->clip->Name(), "theme");
    EXPECT_FALSE(sounds->musicAudio->IsPlaying()) << "music is off";
    // Same clip name but another object. The source keeps its old clip, which shows that music is
    // told apart by name and not by pointer.
    auto other = Row(SoundId::SoundBGM, SoundType::SoundMusic, "theme");
    sounds->soundInfos = {other};
    sounds->Play(SoundId::SoundBGM, false, {});
    EXPECT_NE(sounds->musicAudio->clip, other->clip) << "the same music is left alone, even stopped";

    Tallowick::AppData::Instance().isEffectOn = false;
    sounds->soundInfos = {Row(SoundId::金币, SoundType::SoundEffect, "coins")};
    sounds->Play(SoundId::金币, false, {});
    EXPECT_EQ(sounds->effectAudios.size(), 3u) << "effects switched off";
}

TEST_F(StudioPanelsTest, SoundCallbackRunsOnceTheClipHasPlayed) {
    Tallowick::AppData::Instance().isEffectOn = true;
    auto* sounds = Node::Create("sounds")->AddComponent<SoundManager>();
    sounds->soundInfos = {Row(SoundId::金币, SoundType::SoundEffect, "coins")};
    Step();
    int calls = 0;
    sounds->Play(SoundId::金币, false, Action([&] { ++calls; }));
    // The length in frames at 30 steps a second. The callback must not have run one frame before
    // the end; the ten steps after that leave room for the exact frame to vary, and show that it
    // does not run twice.
    int framesOfClip = static_cast<int>(sounds->soundInfos[0]->clip->Length() * 30);
    for (int i = 0; i < framesOfClip - 1; ++i) {
        Step();
    }
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(StudioPanelsTest, AvatarTextureIsAQuarterOfTheWidthLargerAndTheModelMounts) {
    AvatarRenderTextureScript* view = Avatar({200, 100});
    ASSERT_TRUE(view->m_renderTexture);
    // A quarter of the width, 50, is added to both sides: 200 + 50 wide and 100 + 50 high.
    EXPECT_EQ(view->m_renderTexture->Width(), 250);
    EXPECT_EQ(view->m_renderTexture->Height(), 150);
    EXPECT_EQ(view->m_renderTexture->DepthBits(), 16);
    EXPECT_EQ(view->m_camera->targetTexture, view->m_renderTexture);
    EXPECT_EQ(view->ModelGO->Parent()->Name(), "Container");
    Step();
    EXPECT_NEAR(Math::EulerAngles(view->ModelGO->Rotation()).y, 180, 1e-3f)
        << "faces the camera until turned";

    // A null model takes the old one away; the mount is looked at after a step, once the node has
    // left it.
    view->ResetModle(nullptr);
    Step();
    EXPECT_FALSE(view->ModelGO);
    EXPECT_EQ(view->AvatarRenderGO->FindChild("Container")->ChildCount(), 0);

    // Each term is cut to whole pixels: 201 + 50 wide, 100 + 50 high.
    AvatarRenderTextureScript* odd = Avatar({201.6f, 100}, false);
    ASSERT_TRUE(odd->m_renderTexture);
    // 201.6 and its quarter 50.4 add up to 252, so cutting only the sum would give one pixel more.
    EXPECT_EQ(odd->m_renderTexture->Width(), 251);
    EXPECT_EQ(odd->m_renderTexture->Height(), 150);
}

TEST_F(StudioPanelsTest, AFingerDragTurnsTheModelAtMostFiftyPixelsAStep) {
    AvatarRenderTextureScript* view = Avatar({300, 300});
    Send(Kind::TouchDown, {375, 667}, 1);
    Step();
    ASSERT_TRUE(view->m_Click);
    float before = view->mX;
    // A move of 80 pixels, of which only 50 may count.
    Send(Kind::TouchMove, {455, 667}, 1);
    // Steps by hand for exactly one fixed time step, so that the turn can be computed: 50 pixels
    // times 30 times that step, taken off the angle.
    m_now += Time::FixedDeltaTime();
    Frame::Step();
    EXPECT_NEAR(view->mX, before - 50 * 30 * Time::FixedDeltaTime(), 1e-3f);
    Send(Kind::TouchUp, {455, 667}, 1);
    Step();
    EXPECT_FALSE(view->m_Click);

    float still = view->mX;
    // Drag sends mouse input, whereas the events above were touches; the angle has to stay exactly
    // the same.
    Drag({300, 667}, {500, 667});
    EXPECT_EQ(view->mX, still) << "a mouse is not one touch";
}

TEST_F(StudioPanelsTest, AvatarWithoutItsPartsSaysWhatIsMissing) {
    // A bare node without a RawImage. The view must survive its first frame there and leave its
    // message as the last console line.
    Node* picture = Node::Create("plain");
    picture->AddComponent<AvatarRenderTextureScript>();
    Step();
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(), "脚本需要挂在RawImage组件下面！！！");
}

}  // namespace
