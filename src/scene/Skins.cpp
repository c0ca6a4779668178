// Skins: the shop's list. Prices climb by 100 from 300; every stage at three stars pays 2,400,
// which buys some of them but not all.
#include "scene/Skins.h"

#include "platform/render/Picture.h"
#include "scene/BallTemplates.h"
#include "scene/MenuArt.h"

namespace scene {

namespace {

// A face drawn at the ball picture's size in world units.
eng::PicturePtr face(art::SkinFace kind) {
  eng::PicturePtr p = art::skinFace(kind, kSkinFacePixels);
  p->pixelsPerUnit = kSkinFacePixels / (2 * kBallPictureRadius);
  return p;
}

}  // namespace

std::vector<Skin> buildSkins() {
  using art::SkinFace;
  auto faced = [](const char* name, int32_t price, art::SkinFace kind) {
    Skin s{name, price, {}};
    s.look.face = face(kind);
    return s;
  };
  std::vector<Skin> skins = {
      {"PLAIN", 0, {}},
      faced("HALO", 300, SkinFace::Halo),
      faced("STRIPES", 400, SkinFace::Stripes),
      faced("DOTS", 500, SkinFace::Dots),
      faced("SMILE", 600, SkinFace::Smile),
      faced("STAR", 700, SkinFace::Star),
      faced("COMET", 800, SkinFace::Comet),
      faced("SWIRL", 900, SkinFace::Swirl),
      faced("SPARKLE", 1000, SkinFace::Sparkle),
  };
  // Comet: a long fat tail. Both trails stay inside the trail's pool of 64 particles
  // (lifetime times rate).
  BallSkinLook& comet = skins[6].look;
  comet.trailLifetime = 0.6f;
  comet.trailSize = 0.62f;
  comet.trailRate = 100.0f;
  BallSkinLook& sparkle = skins[8].look;
  sparkle.trailDot = art::glint(32);
  sparkle.trailDot->pixelsPerUnit = 100.0f;
  sparkle.trailLifetime = 0.5f;
  sparkle.trailSize = 0.4f;
  sparkle.trailRate = 90.0f;
  return skins;
}

}  // namespace scene
