#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton2d/SkeletonData.h"

namespace Engine {

/// One animation playing on a track of an AnimationState.
class TrackEntry {
public:
    TrackEntry(std::shared_ptr<const AnimationClip> animation, bool loop)
        : loop(loop), m_animation(std::move(animation)) {}

    const AnimationClip& Animation() const { return *m_animation; }
    const std::string& AnimationName() const { return m_animation->name; }

    bool loop;
    float trackTime = 0;  ///< seconds since it started, its time scales included
    float timeScale = 1;  ///< 0 holds it

    /// Where in the animation it stands: wrapped when looping, held at the end otherwise.
    float AnimationTime() const;
    /// A non-looping entry that has reached its end; it stays on its track.
    bool IsComplete() const { return !loop && trackTime >= m_animation->length; }

private:
    std::shared_ptr<const AnimationClip> m_animation;
};

/// The tracks of a skeleton: each holds at most one entry, and later tracks
/// pose over earlier ones. Entries are shared, so a holder keeps reading the
/// one it took after the track has moved on. Main thread only.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

    float timeScale = 1;  ///< multiplies every entry's time scale

    /// Puts the named animation on `track` from its start; null (and the track
    /// unchanged) when the skeleton has no animation of that name.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int TrackCount() const { return static_cast<int>(m_tracks.size()); }

    /// Moves every entry on by `delta` seconds.
    void Update(float delta);

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<std::shared_ptr<TrackEntry>> m_tracks;
};

}  // namespace Engine
