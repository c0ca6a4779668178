// StageDoc: small stage documents built in code for the board's end-to-end tests, written
// with the game's own writer so every test plays a real document.
#pragma once
#include <string>
#include <vector>

#include "core/StageInfo.h"
#include "stage/StageFile.h"

namespace boardtest {

class StageDoc {
 public:
  explicit StageDoc(int stageID = 0) { info_.stageID = stageID; info_.spawnPos = {0, -7.5f, 0}; }
  StageDoc& balls(std::vector<ColorType> list) {
    info_.ballTypeList = std::move(list);
    info_.ballCount = static_cast<int32_t>(info_.ballTypeList.size());
    return *this;
  }
  StageDoc& bulb(float x, float y, ColorType c) {
    place(objType::star, x, y);
    info_.starColorList.push_back(c);
    return *this;
  }
  StageDoc& bar(float x, float y, ColorType c, float width, bool colourless = false, float rotation = 0) {
    place(objType::box, x, y, rotation);
    info_.boxStructList.push_back({c, width, colourless});
    return *this;
  }
  StageDoc& box(float x, float y, ColorType c, bool colourless = false) {
    place(objType::triangle, x, y);
    info_.triangleStructList.push_back({c, 0, colourless});
    return *this;
  }
  StageDoc& prison(float x, float y, int pairing) {
    place(objType::prison, x, y);
    info_.prisonIndexList.push_back(pairing);
    return *this;
  }
  StageDoc& key(float x, float y, ColorType c, int pairing) {
    place(objType::key, x, y);
    info_.keyStructList.push_back({c, pairing});
    return *this;
  }
  StageDoc& battery(float x, float y, float rotation) {
    place(objType::batery, x, y, rotation);
    return *this;
  }
  StageDoc& hint(float x, float y) {
    info_.hintDirList.push_back({x, y, 0});
    return *this;
  }
  std::string text() const { return StageFile::Write(info_); }
  const StageInfo& info() const { return info_; }

 private:
  void place(objType t, float x, float y, float rotation = 0) {
    info_.objStructList.push_back({t, {x, y, 0}, {0, 0, rotation}, {1, 1, 1}});
  }
  StageInfo info_;
};

// Where the ball about to be thrown waits with the launcher at (0, -7.5).
constexpr float kSlotX = 0.26f;
constexpr float kSlotY = -6.95f;

}  // namespace boardtest
