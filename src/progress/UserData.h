// UserData: the player's progress store (cursor, coins, switches, star records) over the
// preference store, plus the start-up step that loads it and sends the first analytics events.
//
// Star records live one per key, "USERSTARDATA" + i for i below "USERSTARDATACOUNT", each the
// Base64 text of one MS-NRBF message (VaskUtil). A clear that improves a stage's best pays ten
// coins per star gained, moves the stage's record to the end and rewrites every record key.
//
// Skins: "SKINOWNED" holds the owned skins as bits (bit i: skin i; the plain ball, skin 0, is
// always owned) and "SKININUSE" the one worn. A purchase writes both with the lowered "COIN"
// in the same frame, and the store commits a frame's writes as one file replace, so a crash
// keeps either the coins or the skin, never neither and never both.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/starMatchStageStruct.h"
#include "platform/device/PrefFile.h"
#include "platform/engine/Component.h"

namespace eng {
class PrefStore;
class Text;
}  // namespace eng
class StageLoader;
class SettingStatusView;
class SkinStatusView;

class UserData : public eng::Component {
 public:
  // Shared by the whole program for the whole run; zero values until the start step.
  static int cursorStage;
  static bool isOnSound;
  static bool isOnHaptic;
  static bool isOnColorGlyph;  // colour-blind glyphs on every coloured ball and piece

  // Set in the scene.
  eng::PrefStore* prefStore = nullptr;
  StageLoader* stageLoader = nullptr;          // its StageNum goes into the "clear" event
  SettingStatusView* settingPannel = nullptr;  // refreshed once the switches are loaded
  eng::Text* coinText = nullptr;
  eng::Text* coinTextAtSkin = nullptr;
  SkinStatusView* skinView = nullptr;          // told when the skins are loaded or change
  int skinCount = 1;                           // how many skins the shop has

  static constexpr int kMaxSkins = 31;  // bits of "SKINOWNED"
  bool forceColorGlyph = false;  // glyphs on for this run whatever is stored (--colour-glyphs)

  int32_t userCoin = 0;
  int32_t ownedSkins = 1;  // bit i: skin i is owned
  int32_t skinInUse = 0;
  std::vector<starMatchStageStruct> userStarDataList;  // stored order, one per stageId
  int32_t getCoinCount = 0;                            // star gain of the latest clear

  // Loads cursor, coins and switches, refreshes the settings panel, sends the first-start
  // "clear" (once per installation) and "launch".
  void Start() override;

  // Reads every stored record. One that cannot be decoded is skipped with an error line, so
  // the records after it survive the next rewrite.
  void LoadStarCountList();
  // Records a clear of the stage whose stageID is matchID with starCount balls left.
  void SaveStarCountList(int matchID, int starCount);
  int GetThisCoinCount() const { return getCoinCount; }
  // The stored keys that are written together, for the store's salvage of a damaged file:
  // coins with the skins they bought; star records with their count and the cursor (a count
  // that disagrees with the records present is recounted from them).
  static std::vector<eng::prefs::KeyGroup> StoreGroups();
  void SaveMaxStage();
  // Pays coins earned elsewhere (a daily stage clear) and shows the new total.
  void AddCoins(int32_t coins);

  bool OwnsSkin(int skin) const;
  // Takes price coins for skin and wears it. False, and nothing changes, when the skin is
  // already owned or out of range, or the coins do not reach.
  bool BuySkin(int skin, int32_t price);
  // Wears an owned skin; false for one not owned.
  bool UseSkin(int skin);

 private:
  void LoadSkins();
  void ShowCoins();
  void requireStore() const;
};
