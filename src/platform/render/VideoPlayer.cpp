// VideoPlayer: preparation, real-time frame stepping and the output texture.
#include "platform/render/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace eng {

VideoPlayer::VideoPlayer() : texture_(std::make_shared<Picture>("video", 0, 0)) {
  texture_->keepPixels = true;  // painted anew every frame
}

void VideoPlayer::setClip(VideoClipPtr clip) {
  clip_ = std::move(clip);
  prepared_ = preparing_ = playing_ = playWhenReady_ = false;
  clock_ = 0;
  // No frame of this clip is shown yet; the texture keeps its last pixels until finishPrepare()
  // paints frame 0.
  frame_ = -1;
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  if (!clip_ || !clip_->valid()) {
    log::warn("video: no playable clip to prepare");
    return;
  }
  preparing_ = true;
  prepareLeft_ = prepareFrames_;
  // With prepareFrames_ 0 the clip is ready before Prepare() returns; with 3, the third Update()
  // from now finishes it.
  if (prepareLeft_ == 0) finishPrepare();
}

void VideoPlayer::finishPrepare() {
  preparing_ = false;
  prepared_ = true;
  // A clip of the same size reuses the pixel buffer, since showFrame(0) below paints into it
  // anyway.
  if (texture_->width() != clip_->width || texture_->height() != clip_->height) {
    texture_->assign(clip_->width, clip_->height,
                     std::vector<uint8_t>(static_cast<size_t>(clip_->width) * clip_->height * 4, 0));
  }
  clock_ = 0;
  showFrame(0);
  if (playWhenReady_) {
    playWhenReady_ = false;
    playing_ = true;
  }
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (prepared_) {
    playing_ = true;
    return;
  }
  playWhenReady_ = true;
  Prepare();
}

void VideoPlayer::Stop() {
  playing_ = playWhenReady_ = false;
  clock_ = 0;
  if (prepared_) showFrame(0);
}

void VideoPlayer::Update() {
  if (preparing_) {
    if (--prepareLeft_ <= 0) finishPrepare();
    return;
  }
  if (playing_) advance(world().time().unscaledDeltaTime);
}

void VideoPlayer::advance(float seconds) {
  clock_ += seconds;
  auto frame = static_cast<int64_t>(std::floor(clock_ * clip_->frameRate));
  if (frame >= clip_->frameCount) {
    if (looping_) {
      // Carries the overshoot into the next round: with 60 frames at 30 per second, a clock of
      // 2.11 s becomes 0.11 s and shows frame 3. The min() guards against rounding up to
      // frameCount.
      clock_ = std::fmod(clock_, clip_->duration());
      frame = std::min<int64_t>(static_cast<int64_t>(clock_ * clip_->frameRate), clip_->frameCount - 1);
    } else {
      frame = clip_->frameCount - 1;
      playing_ = false;
    }
  }
  // Paints only on a change: a 30 fps clip updated 60 times a second skips about every other call.
  if (frame != frame_) showFrame(static_cast<int>(frame));
}

void VideoPlayer::showFrame(int frame) {
  clip_->paint(frame, std::span<uint8_t>(texture_->mutablePixels()));
  frame_ = frame;
  texture_->markChanged();
}

}  // namespace eng
