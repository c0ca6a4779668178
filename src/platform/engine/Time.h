// Time: the clock values components read. Game time is scaled and capped; real time is not.
#pragma once
#include <cstdint>

namespace eng {

struct Time {
  float deltaTime = 0;            // game seconds this frame (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0;    // real seconds this frame, capped like deltaTime
  double time = 0;                // game seconds since start
  double unscaledTime = 0;        // capped real seconds since start
  double realtimeSinceStartup = 0;// uncapped real seconds since start
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // one slow frame never becomes a leap
  int targetFrameRate = 60;       // front-ends pace frames by it; -1 means as fast as possible
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;     // fixed steps run so far; the running one included
  float sinceFixedStep = 0;       // game seconds since the last fixed step (after the frame's steps)
  bool inFixedStep = false;
};

}  // namespace eng
