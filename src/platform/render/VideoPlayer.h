// VideoPlayer: plays one VideoClip at a time into its output texture, the way the promotion
// tile expects a platform player to: set a clip, prepare, ask whether prepared, take the output
// texture, play. Frames advance by real time (a paused game keeps its tile moving).
//
// The output texture is one Picture owned by the player for its whole life, so its id stays
// fixed; its version goes up whenever a new frame is painted, which tells a renderer to upload
// it again. It is empty (0 x 0) until a clip has been prepared.
#pragma once
#include "platform/engine/Component.h"
#include "platform/render/Picture.h"
#include "platform/render/VideoClip.h"

namespace eng {

class VideoPlayer : public Component {
 public:
  VideoPlayer();

  // A new clip stops playback and drops the prepared state; the texture keeps its id.
  void setClip(VideoClipPtr clip);
  const VideoClipPtr& clip() const { return clip_; }

  // Readies the clip: sizes the texture and paints its first frame. With prepareFrames() 0
  // (default) that happens at once, otherwise after that many frames, as a real decoder would.
  void Prepare();
  bool isPrepared() const { return prepared_; }
  void setPrepareFrames(int frames) { prepareFrames_ = frames < 0 ? 0 : frames; }
  int prepareFrames() const { return prepareFrames_; }

  // Starts (or resumes) playback; an unprepared clip is prepared first and starts when ready.
  void Play();
  void Pause() { playing_ = false; playWhenReady_ = false; }
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return looping_; }
  void setLooping(bool looping) { looping_ = looping; }

  const PicturePtr& texture() const { return texture_; }
  int frame() const { return frame_; }

  void Update() override;

 private:
  void finishPrepare();
  void advance(float seconds);
  void showFrame(int frame);

  VideoClipPtr clip_;
  PicturePtr texture_;
  bool prepared_ = false;
  bool preparing_ = false;
  int prepareLeft_ = 0;
  int prepareFrames_ = 0;
  bool playing_ = false;
  bool playWhenReady_ = false;
  bool looping_ = true;
  double clock_ = 0;  // seconds into the clip
  int frame_ = -1;    // frame shown in the texture
};

}  // namespace eng
