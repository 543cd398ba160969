// The frame clock. Game time runs at the global time scale; unscaled time runs at the frame's
// own duration whatever the scale. Times are doubles so that hours of frames add up exactly
// enough for waits to land on the frame they name.
#pragma once

#include <cstdint>

namespace fo {

struct Clock {
  double time = 0.0;          // game time: the sum of scaled frame durations
  double unscaledTime = 0.0;  // the sum of frame durations
  float deltaTime = 0.0f;     // this frame's duration times the time scale
  float unscaledDeltaTime = 0.0f;
  float smoothDeltaTime = 0.0f;  // deltaTime smoothed over recent frames
  float timeScale = 1.0f;        // 1 normal, below 1 slow motion, 0 frozen
  double sceneLoadTime = 0.0;    // game time at which the running scene was loaded
  std::uint64_t frame = 0;       // frames run, the current one included

  double timeSinceSceneLoad() const { return time - sceneLoadTime; }
};

}  // namespace fo
