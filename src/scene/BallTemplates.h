// BallTemplates: the ball, the launcher that carries the magazine and its glow, and the look of
// the dotted guide line. All art is generated in code.
#pragma once
#include "platform/engine/World.h"
#include "platform/render/DottedLine.h"
#include "platform/render/Picture.h"
#include "scene/GlyphArt.h"

namespace scene {

// Drawing order on the board: balls and their trails above every piece, the glow under the
// ball in the slot, the launcher base under the glow. Pieces stay below kBallSortingOrder.
constexpr int kLauncherBaseSortingOrder = 20;
constexpr int kBallGlowSortingOrder = 21;
constexpr int kBallTrailSortingOrder = 29;
constexpr int kBallSortingOrder = 30;
// The skin's face right over the ball; the colour glyphs (kGlyphSortingOrder) draw above it.
constexpr int kBallSkinSortingOrder = 31;

// Radius in the ball's local units; the ball waits at kBallStartScale and grows to 1 when
// thrown.
constexpr float kBallRadius = 0.3f;
constexpr float kBallStartScale = 0.8f;
// The ball's picture is a little wider than its shape; a skin's face covers the picture.
constexpr float kBallPictureRadius = 0.32f;

// Leading points of the traced path shown while playing.
constexpr int kGuideDrawPointCount = 3;

struct BallArt {
  eng::PicturePtr ball;   // white disc, tinted with the ball's colour
  eng::PicturePtr trail;  // soft dot of the trail particles
  eng::PicturePtr glow;   // halo under the slot ball
  eng::PicturePtr base;   // the launcher
  GlyphArt glyphs;        // colour-blind marks on the balls and the glow
};
BallArt buildBallArt();

// Tag "BALL", on the layer ray casts ignore (the tracer starts inside the slot ball and must
// never see a ball), a circle shape that reports contacts, a tinted picture, the trail as its
// first child, then the skin's face (BallSkin, plain until the magazine dresses it).
eng::Template BallTemplate(const BallArt& art);

// BallSpawner on the root (its ball template set), the glow with BallGlow as the first child at
// the launch slot, then the visible base.
eng::Template LauncherTemplate(const BallArt& art);

// Dot picture, size and spacing of the guide line.
eng::DottedLine::Settings GuideDotSettings();

}  // namespace scene
