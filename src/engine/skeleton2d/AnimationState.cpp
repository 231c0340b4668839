/*
 * Keeps the playing time of the animations on a skeleton's tracks. SetAnimation puts a fresh entry
 * on a track, Update moves its raw time on, and AnimationTime turns that into a position within
 * the clip when asked.
 */
#include "engine/skeleton2d/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// For a clip of 2 s at track time 5, a looping entry stands at 1 and any other at 2. An empty clip
// gives 0, which also keeps fmod from dividing by zero.
float TrackEntry::AnimationTime() const {
    float length = m_animation->length;
    if (length <= 0) {
        return 0;
    }
    return loop ? std::fmod(trackTime, length) : std::min(trackTime, length);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const AnimationClip* clip = m_data ? m_data->FindAnimation(name) : nullptr;
    if (!clip || track < 0) {
        return nullptr;
    }
    // Tracks skipped over by the growth stay null, so readers must expect gaps.
    if (static_cast<int>(m_tracks.size()) <= track) {
        m_tracks.resize(static_cast<std::size_t>(track) + 1);
    }
    // The clip is owned by the skeleton data, which this state keeps alive.
    std::shared_ptr<const AnimationClip> shared(m_data, clip);
    m_tracks[static_cast<std::size_t>(track)] = std::make_shared<TrackEntry>(shared, loop);
    return m_tracks[static_cast<std::size_t>(track)];
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(m_tracks.size())) {
        return nullptr;
    }
    return m_tracks[static_cast<std::size_t>(track)];
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && track < static_cast<int>(m_tracks.size())) {
        m_tracks[static_cast<std::size_t>(track)].reset();
    }
}

void AnimationState::ClearTracks() {
    m_tracks.clear();
}

void AnimationState::Update(float delta) {
    for (const std::shared_ptr<TrackEntry>& entry : m_tracks) {
        if (entry) {
            // trackTime is not wrapped or capped here, which lets IsComplete compare it with the
            // length.
            entry->trackTime += delta * timeScale * entry->timeScale;
        }
    }
}

}  // namespace Engine
