/*
 * Drives three image effects: a sprite sequence, a grey material over a panel's images, and a row
 * of nodes revealed step by step. The sprite sequence advances by elapsed time and the row by
 * counted frames, both from Update while their playing flag is set. The grey effect has no update;
 * it works on a list of images gathered once in Awake.
 */
#include "ui/widgets/RqImageWidgets.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

using namespace Engine;

void RqFrameImg::Start() {
    img = GetComponent<Image>();
    // Without playOnAwake the caller must run SetUp before Play: until then m_frameLength is 0 and
    // the animation never gets past its first sprite. SetUp is also needed again after `sprites`
    // changes size.
    if (playOnAwake) {
        SetUp();
        Play();
    }
}

void RqFrameImg::Update() {
    if (m_isPlaying) {
        DrawAnimation();
    }
}

void RqFrameImg::ShowSprite(int index) {
    // An index out of range leaves the current sprite in place, which also covers an empty list.
    if (img && index >= 0 && index < static_cast<int>(sprites.size())) {
        img->sprite = sprites[index];
    }
}

void RqFrameImg::Stop() {
    m_curIndex = 0;
    m_isPlaying = false;
    ShowSprite(0);
}

// The time left over when a sprite's time is up is dropped, not carried.
void RqFrameImg::DrawAnimation() {
    if (!img) {
        img = GetComponent<Image>();
    }
    ShowSprite(m_curIndex);
    if (m_curIndex >= m_frameLength) {
        return;
    }
    m_curTime += Time::DeltaTime();
    // At 15 fps a sprite lasts about 0.067 s. With updates of 0.02 s that is reached on the fourth
    // one, at 0.08 s.
    if (m_curTime < 1.0f / fps) {
        return;
    }
    m_curTime = 0;
    if (++m_curIndex == m_frameLength) {
        m_curIndex = 0;
        // The index is already back at 0, so another Play starts over, while the last sprite stays
        // on screen because Update no longer draws.
        if (playOnce) {
            m_isPlaying = false;
        }
    }
}

void RqFrameImg::Describe(TypeBuilder<RqFrameImg>& type) {
    type.Base<Component>()
        .Field("fps", &RqFrameImg::fps)
        .Field("playOnAwake", &RqFrameImg::playOnAwake)
        .Field("sprites", &RqFrameImg::sprites)
        .Field("img", &RqFrameImg::img)
        .Field("playOnce", &RqFrameImg::playOnce)
        .Method("Play", &RqFrameImg::Play)
        .Method("Pause", &RqFrameImg::Pause)
        .Method("Stop", &RqFrameImg::Stop)
        .Method("SetUp", &RqFrameImg::SetUp)
        .Method("DrawAnimation", &RqFrameImg::DrawAnimation);
}

void RqGrey::Awake() {
    // Images added under the node after this point are not in the list and keep their material
    // when SetGrey runs.
    m_img.clear();
    for (Image* image : GetNode().GetComponentsInChildren<Image>(true)) {
        m_img.emplace_back(image);
    }
    SetGrey(false);
}

void RqGrey::SetGrey(bool value) {
    _isGrey = value;
    std::shared_ptr<Material> grey;
    if (value) {
        // Loaded by path when no material is assigned. When greying is turned off, `grey` stays
        // null and clears the images' material.
        grey = greyMats ? greyMats : Resources::Load<Material>(kGreyMaterial);
    }
    for (const Ref<Image>& image : m_img) {
        if (image) {
            image->material = grey;
        }
    }
}

void RqGrey::Describe(TypeBuilder<RqGrey>& type) {
    type.Base<Component>()
        .Field("greyMats", &RqGrey::greyMats)
        .Method("SetGrey", &RqGrey::SetGrey)
        .Method("GetIsGrey", &RqGrey::GetIsGrey);
}

void RqObjLoopShow::SetObjShow(int index) {
    for (int i = 0; i < static_cast<int>(objTab.size()); ++i) {
        if (objTab[i]) {
            objTab[i]->SetActive(i <= index);
        }
    }
}

void RqObjLoopShow::StartPlayImg() {
    // m_times is not reset, so the first step may come early: with loopTimes 15 and m_times at 20,
    // it comes after 10 frames, at 30.
    m_index = 0;
    isStart = true;
    SetObjShow(0);
}

void RqObjLoopShow::StopPlayImg() {
    isStart = false;
    // The size is one past the last index, so the whole row shows.
    SetObjShow(static_cast<int>(objTab.size()));
}

void RqObjLoopShow::Update() {
    // The test for loopTimes also keeps a zero out of the modulo below.
    if (!isStart || loopTimes <= 0) {
        return;
    }
    if (++m_times % loopTimes == 0) {
        if (++m_index >= static_cast<int>(objTab.size())) {
            m_index = 0;
        }
        SetObjShow(m_index);
    }
}

void RqObjLoopShow::Describe(TypeBuilder<RqObjLoopShow>& type) {
    type.Base<Component>()
        .Field("objTab", &RqObjLoopShow::objTab)
        .Field("loopTimes", &RqObjLoopShow::loopTimes)
        .Method("StartPlayImg", &RqObjLoopShow::StartPlayImg)
        .Method("StopPlayImg", &RqObjLoopShow::StopPlayImg)
        .Method("SetObjShow", &RqObjLoopShow::SetObjShow);
}
