#pragma once

namespace korvanta {

// The in-app alarm sound. Playing restarts the sound from the beginning and loops it until stop.
// With no sound device or no sound file it plays nothing and never fails.
class AlarmPlayer {
public:
    virtual ~AlarmPlayer() = default;
    virtual void playLooping() = 0;
    virtual void stop() = 0;
};

} // namespace korvanta
