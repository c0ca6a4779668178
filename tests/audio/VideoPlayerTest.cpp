// VideoPlayer: prepare, output texture with a fixed id, real-time frames, looping.
#include "platform/render/VideoPlayer.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace {

// Every pixel of frame i holds (i, tag, 0, 255), so a test reads the frame off the texture.
eng::VideoClipPtr clip(uint8_t tag, int frames = 10, float fps = 10, int w = 4, int h = 2) {
  auto c = std::make_shared<eng::VideoClip>();
  c->name = "clip" + std::to_string(tag);
  c->width = w;
  c->height = h;
  c->frameRate = fps;
  c->frameCount = frames;
  // The tag is captured by value because the function outlives this call. The frame number is
  // stored in one byte, so it reads back correctly only up to 255.
  c->paint = [tag](int frame, std::span<uint8_t> rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = static_cast<uint8_t>(frame);
      rgba[i + 1] = tag;
      rgba[i + 2] = 0;
      rgba[i + 3] = 255;
    }
  };
  return c;
}

// The world comes first because the player lives in it and the driver steps it, 0.05 s at a time.
struct VideoWorld : testing::Test {
  eng::World world;
  eng::VideoPlayer& player = world.CreateObject("CrossPromotion").AddComponent<eng::VideoPlayer>();
  eng::FrameDriver frames{world, 0.05f};
  // Reads the red byte of the first pixel; shownTag reads the green one. The at() call throws
  // while the texture has no pixels, so a clip must be prepared first.
  int shownFrame() const { return player.texture()->pixels().at(0); }
  int shownTag() const { return player.texture()->pixels().at(1); }
};

TEST_F(VideoWorld, PrepareFillsTheTextureWithTheFirstFrame) {
  // The id is taken before any clip is set, while the texture is still 0 wide, to show later that
  // resizing keeps the same texture.
  const uint32_t id = player.texture()->id();
  EXPECT_EQ(player.texture()->width(), 0);
  player.setClip(clip(7));
  EXPECT_FALSE(player.isPrepared());
  player.Prepare();
  ASSERT_TRUE(player.isPrepared());
  EXPECT_EQ(player.texture()->width(), 4);
  EXPECT_EQ(player.texture()->height(), 2);
  EXPECT_EQ(shownFrame(), 0);
  EXPECT_EQ(shownTag(), 7);

  player.setClip(clip(9, 10, 10, 8, 8));  // another clip, another size, same picture
  player.Prepare();
  EXPECT_EQ(player.texture()->id(), id);
  EXPECT_EQ(player.texture()->width(), 8);
  EXPECT_EQ(shownTag(), 9);
}

TEST_F(VideoWorld, FramesAdvanceByRealTimeAndLoop) {
  player.setClip(clip(1));  // 10 frames at 10 fps: one frame every other 0.05 s step
  player.Play();            // prepares on the way
  ASSERT_TRUE(player.isPlaying());
  // With game time stopped, only real time can move the frames.
  world.time().timeScale = 0;
  const uint64_t v0 = player.texture()->version();
  // 4 steps are 0.2 s, which at 10 fps is frame 2. Frames 1 and 2 were painted on the way, hence
  // the version rise of 2.
  frames.step(4);
  EXPECT_EQ(shownFrame(), 2);
  EXPECT_EQ(player.texture()->version(), v0 + 2);  // repainted only when the frame changes
  // 21 steps in all make 1.05 s, which would be frame 10 of a clip whose last is 9, so it wraps to
  // 0.
  frames.step(17);
  EXPECT_EQ(shownFrame(), 0);  // 1.05 s: looped
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(VideoWorld, WithoutLoopingItHoldsTheLastFrame) {
  player.setLooping(false);
  player.setClip(clip(1, 4));
  player.Play();
  // 20 steps are 1 s, well past the 0.4 s that 4 frames last, so playback has stopped on frame 3.
  frames.step(20);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(shownFrame(), 3);
}

TEST_F(VideoWorld, SlowPreparationStartsPlaybackWhenReady) {
  player.setPrepareFrames(3);
  player.setClip(clip(2));
  // Play comes before the clip is ready and is remembered: two steps are not enough, and the third
  // both completes the preparation and starts playback without a second call.
  player.Play();
  EXPECT_FALSE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  frames.step(2);
  EXPECT_FALSE(player.isPrepared());
  frames.step(1);
  EXPECT_TRUE(player.isPrepared());
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(shownTag(), 2);
}

TEST_F(VideoWorld, NoClipPreparesNothing) {
  eng::log::CaptureSink log;
  // With no clip set, neither call may leave a pending start behind, which the two steps would
  // bring out.
  player.Prepare();
  player.Play();
  frames.step(2);
  EXPECT_FALSE(player.isPrepared());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.texture()->width(), 0);
  EXPECT_TRUE(log.contains("no playable clip"));
}

}  // namespace
