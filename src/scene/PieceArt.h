// PieceArt: the pictures of the stage pieces, painted in code at start-up. Pieces that take a
// colour from code (glass, light, bars, boxes, cages, keys, stars) are drawn in white and
// greys so the tint gives them their colour with their shading; the rest carry their own
// colours. 1 world unit is 100 pixels of the reference screen.
#pragma once
#include "platform/render/Picture.h"
#include "scene/GlyphArt.h"

namespace scene {

struct PieceArt {
  // Bulb layers share one frame so they line up at the object's origin (the glass centre).
  eng::PicturePtr bulbBase;   // screw base under the glass, own colours
  eng::PicturePtr bulbGlass;  // rim, faint fill and filament; tinted in the bulb's colour
  eng::PicturePtr bulbLight;  // the glass interior filled; tinted, faint until lit
  eng::PicturePtr bulbMask;   // the shine across the lit glass
  eng::PicturePtr redGlow, yellowGlow, blueGlow;  // halos in the palette's colours
  eng::PicturePtr spark;      // one particle of the lighting burst

  eng::PicturePtr bar;        // stretchable strip, sliced at its round ends
  eng::PicturePtr colorBox;   // rounded triangle with a bevel
  eng::PicturePtr cage;       // rails, bars and a padlock
  eng::PicturePtr key;
  eng::PicturePtr battery;    // dark cell with charge bars; the terminal points up
  eng::PicturePtr beam;       // a laser one unit long, growing from its bottom edge
  eng::PicturePtr star;
  eng::PicturePtr starSpark;
  GlyphArt glyphs;  // colour-blind marks
};

PieceArt buildPieceArt();

}  // namespace scene
