// MenuArt: the menu and clear screens' pictures, drawn in code from signed distances. Icons are
// white with soft edges (a tint colours them); the few pictures that carry several colours of
// their own (coin, lit switch knob, title bulbs, gradients) are baked in colour, because code
// tints those images plain white. The skins' ball faces are here too: the board's balls, the
// skin cards and the home screen all show them.
#pragma once
#include "platform/engine/Math.h"
#include "platform/render/Picture.h"

namespace scene::art {

enum class Icon {
  Play,     // triangle pointing right
  Home,     // house
  Grid,     // four squares: the stage select
  Gear,     // settings
  Ball,     // skins: a ball with a highlight
  Speaker,  // sound
  Vibrate,  // haptics: a phone between two waves
  Back,     // chevron pointing left
  Retry,    // circular arrow
  Close,    // cross
  Lock,     // padlock
  Shapes,   // colour-blind glyphs: a triangle, a square and a cross
  Globe,    // language: a ring with a meridian and an equator
};

// What a skin draws over a ball. Faces keep inside the disc and use only dark ink and white, so
// the ball's own colour (the one it plays as) always shows around and through them.
enum class SkinFace {
  Halo,     // a bright rim
  Stripes,  // two slanted dark bands
  Dots,     // white polka dots
  Smile,    // eyes and a smile
  Star,     // a white star stamped in the middle
  Comet,    // a swept highlight (the skin's trail does the rest)
  Swirl,    // peppermint arms
  Sparkle,  // four-pointed glints
};

eng::PicturePtr icon(Icon kind, int size = 128);
// A face the size of the ball's disc (its picture is size pixels across).
eng::PicturePtr skinFace(SkinFace kind, int size = 128);
// A four-pointed glint, white (a trail tints it).
eng::PicturePtr glint(int size = 32);
// An outlined five-pointed star (the empty star slot), line thickness as a share of the size.
eng::PicturePtr starOutline(int size = 128, float thickness = 0.07f);
// Vertical colour gradient, top to bottom (stretched over a panel).
eng::PicturePtr verticalGradient(eng::Color top, eng::Color bottom, int height = 256);
// A gold coin with a rim and a star stamped in it.
eng::PicturePtr coin(int size = 128);
// A glowing bulb: opaque core of the colour, a halo fading out.
eng::PicturePtr bulb(eng::Color color, int size = 128);
// The lit switch knob: a warm round face with a soft rim.
eng::PicturePtr litKnob(int size = 128);
// A spotlight cone: narrow at the bottom (its pivot), wide and fading at the top.
eng::PicturePtr spotBeam(int width = 128, int height = 512);
// A gold star with a darker rim and a lighter top, in its own colours.
eng::PicturePtr goldStar(int size = 256);
// A rounded rectangle that is lighter at the top, sliced at the radius (white, for tinting).
eng::PicturePtr glossyRect(int width, int height, int radius);
// The game's launcher icon: a lit bulb, a ball and its dotted guide on a board-coloured plate.
eng::PicturePtr appIcon(int size, bool maskable = false);

}  // namespace scene::art
