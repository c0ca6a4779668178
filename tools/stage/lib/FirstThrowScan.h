// FirstThrowScan: every first throw across the aim fan on the real scene, and what a finger
// finds among those that clear the stage at once: the widest run of them, and the span as wide
// as the finger's room where the most of them lie. Lucky clears packed that close (a miss
// every half degree between them) are found by a finger aiming anywhere in the span as surely
// as a window is.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace stagetool {

// The aim room a finger needs (degrees): new players in the first chapter get twice the room.
float fingerRoom(int stageID);

struct FirstThrowScan {
  float room = 0;                  // the stage's finger room
  int thrown = 0;                  // aims inside the band the guide line accepts
  float widest = 0, widestAt = 0;  // widest run of one-throw clears, first to last clearing angle
  int span = 0;                    // sampled aims in a span as wide as the room
  int densest = 0;                 // the most of them that clear in one span
  float densestAt = 0;             // where that span starts
  // A one-throw clear a finger can find: a run as wide as the room, or half a span's aims.
  bool findable() const { return widest >= room || 2 * densest >= span; }
};

// Throws at every `stepDeg` from -12 to 192 degrees off the slot, each on the freshly built
// stage with one physics step a frame (what a throw meets is the same at any frame rate).
FirstThrowScan scanFirstThrows(const std::string& document, float stepDeg = 0.05f);
// scanFirstThrows(document, stepDeg).findable(), throwing only what can change the answer: a
// one-throw clear is findable only where a room-wide span holds half its aims in clears, so
// first every span gets half its aims thrown plus one, and the rest only where the unthrown
// could still make half.
// With `near` (one flag a sample), only flagged aims are thrown and the rest count as misses.
bool firstThrowFindable(const std::string& document, float stepDeg = 0.05f, const std::vector<bool>* near = nullptr);
// The same for the throw after `before` (aim points thrown first, each to its end): what a
// finger finds among the throws that clear the stage from the board they leave.
FirstThrowScan scanThrowsAfter(const std::string& document, const std::vector<eng::Vec2>& before,
                               float stepDeg = 0.05f);

}  // namespace stagetool
