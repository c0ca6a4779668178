// Skins: the shop's list. Prices climb by 100 from 300; every stage at three stars pays 2,400,
// which buys some of them but not all.
#include "scene/Skins.h"

#include "platform/i18n/Translations.h"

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
  using eng::i18n::C_;
  using art::SkinFace;
  auto faced = [](const char* name, int32_t price, art::SkinFace kind) {
    Skin s{name, price, {}};
    s.look.face = face(kind);
    return s;
  };
  // TRANSLATORS: the ball skins' names, on the skin shop's small cards.
  std::vector<Skin> skins = {
      {C_("ball skin", "PLAIN").text, 0, {}},
      faced(C_("ball skin", "HALO").text, 300, SkinFace::Halo),
      faced(C_("ball skin", "STRIPES").text, 400, SkinFace::Stripes),
      faced(C_("ball skin", "DOTS").text, 500, SkinFace::Dots),
      faced(C_("ball skin", "SMILE").text, 600, SkinFace::Smile),
      faced(C_("ball skin", "STAR").text, 700, SkinFace::Star),
      faced(C_("ball skin", "COMET").text, 800, SkinFace::Comet),
      faced(C_("ball skin", "SWIRL").text, 900, SkinFace::Swirl),
      faced(C_("ball skin", "SPARKLE").text, 1000, SkinFace::Sparkle),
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
