// UserData: the player's progress store. The statics stay at their zero values until the start step.
#include "progress/UserData.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <exception>
#include <stdexcept>

#include "core/VaskUtil.h"
#include "platform/device/PrefStore.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "progress/SettingStatusView.h"
#include "progress/SkinStatusView.h"
#include "services/FacebookManager.h"
#include "stage/StageLoader.h"

int UserData::cursorStage = 0;
bool UserData::isOnSound = false;
bool UserData::isOnHaptic = false;
bool UserData::isOnColorGlyph = false;

namespace {

// These strings are the names in the player's stored data. Changing one makes the value saved
// under it read as absent.
constexpr const char* kCursor = "CURSOR";
constexpr const char* kCoin = "COIN";
constexpr const char* kHaptic = "HAPTIC";
constexpr const char* kSound = "SOUND";
constexpr const char* kColorGlyph = "COLORGLYPH";
constexpr const char* kFirstLaunch = "ISFIRSTLAUNCH";
constexpr const char* kStarCount = "USERSTARDATACOUNT";
constexpr const char* kStarData = "USERSTARDATA";
constexpr const char* kSkinOwned = "SKINOWNED";
constexpr const char* kSkinInUse = "SKININUSE";

std::string starKey(size_t i) { return kStarData + std::to_string(i); }

// Logs and returns null when there is no manager, so callers test the result before sending; the
// event name serves only the log line.
FacebookManager* analytics(const char* event) {
  if (!FacebookManager::instance) eng::log::error("UserData: no FacebookManager, \"", event, "\" not sent");
  return FacebookManager::instance;
}

}  // namespace

void UserData::Start() {
  requireStore();
  cursorStage = prefStore->getInt(kCursor, 0);
  userCoin = prefStore->getInt(kCoin, 0);
  // Skins are loaded before ShowCoins because that call also refreshes the skin view, which shows
  // ownership as well as coins.
  LoadSkins();
  ShowCoins();
  isOnHaptic = prefStore->getBool(kHaptic, true);
  isOnSound = prefStore->getBool(kSound, true);
  isOnColorGlyph = forceColorGlyph || prefStore->getBool(kColorGlyph, false);
  if (settingPannel) settingPannel->SetSettingStatus();
  // An absent flag reads as true. It is cleared even when analytics returned null, so the
  // first-start event is not tried again on the next run.
  if (prefStore->getBool(kFirstLaunch, true)) {
    if (auto* fb = analytics("clear")) fb->ClearStage(-1, 0);
    prefStore->setBool(kFirstLaunch, false);
  }
  if (auto* fb = analytics("launch")) fb->LaunchApp();
}

namespace {

// Records kept under their old numbers, renumbered from 0 without holes, the count set to match.
std::string recountStars(eng::prefs::Map& entries) {
  // Integer keys keep the records in numeric order; as text, "10" would sort before "2".
  std::map<int32_t, eng::prefs::Value> records;
  const std::string prefix = kStarData;
  for (auto it = entries.begin(); it != entries.end();) {
    if (!it->first.starts_with(prefix)) {
      ++it;
      continue;
    }
    // The count key begins with the same prefix, but its rest, "COUNT", does not parse as a
    // number, so it stays in entries.
    const std::string_view rest = std::string_view(it->first).substr(prefix.size());
    int32_t i = -1;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), i);
    const bool record = !rest.empty() && ec == std::errc{} &&
                        end == rest.data() + rest.size() && i >= 0 && std::get_if<std::string>(&it->second) &&
                        !std::get<std::string>(it->second).empty();
    if (!record) {
      ++it;
      continue;
    }
    records.emplace(i, std::move(it->second));
    it = entries.erase(it);
  }
  int32_t n = 0;
  // Records 0, 2 and 5 become 0, 1 and 2, and n ends at 3. LoadStarCountList reads only indices
  // below the count, so a gap would hide the records after it.
  for (auto& [i, value] : records) entries[starKey(static_cast<size_t>(n++))] = std::move(value);
  auto count = entries.find(kStarCount);
  const int32_t* stored = count == entries.end() ? nullptr : std::get_if<int32_t>(&count->second);
  const bool holes = !records.empty() && records.rbegin()->first != n - 1;
  if (stored && *stored == n && !holes) return "";
  entries[kStarCount] = n;
  auto cursor = entries.find(kCursor);
  // An integer cursor is kept whatever its value; a missing or mistyped one becomes the record
  // count, the value SaveStarCountList gives it.
  if (cursor == entries.end() || !std::get_if<int32_t>(&cursor->second)) entries[kCursor] = n;
  return std::string("\"") + kStarCount + "\" recounted as " + std::to_string(n) + " from the records present";
}

}  // namespace

std::vector<eng::prefs::KeyGroup> UserData::StoreGroups() {
  return {{"coins and skins", {kCoin, kSkinOwned, kSkinInUse}, {}, nullptr},
          {"star records", {kCursor}, {kStarData}, recountStars}};
}

// Replaces the list in memory. It must run before SaveStarCountList, which rewrites the keys and
// count from that list: with five records stored but none loaded, one clear would set the count to
// 1.
void UserData::LoadStarCountList() {
  requireStore();
  userStarDataList.clear();
  int32_t count = prefStore->getInt(kStarCount, 0);
  for (int32_t i = 0; i < count; ++i) {
    std::string key = starKey(static_cast<size_t>(i));
    try {
      userStarDataList.push_back(
          VaskUtil::DeserializeStringSerializedToObj<starMatchStageStruct>(prefStore->getString(key, "")));
    } catch (const std::exception& e) {
      eng::log::error("UserData: star record ", key, " cannot be decoded, skipped: ", e.what());
    }
  }
}

void UserData::AddCoins(int32_t coins) {
  requireStore();
  if (coins <= 0) return;
  userCoin += coins;
  prefStore->setInt(kCoin, userCoin);
  ShowCoins();
}

// Pays and stores only an improvement. A stage held at 1 star and cleared with 3 gains 2: it pays
// 20 coins, and its old record is erased and appended anew. A first clear gains its full star
// count.
void UserData::SaveStarCountList(int matchID, int starCount) {
  requireStore();
  if (!stageLoader) throw std::logic_error("UserData: stageLoader must be set in the scene");
  if (starCount == 0) starCount = 1;  // a clear is worth at least one star
  getCoinCount = starCount;
  for (auto it = userStarDataList.begin(); it != userStarDataList.end();) {
    if (it->stageId != matchID) {
      ++it;
      continue;
    }
    // Returning here skips the analytics event, the coins and every write, so repeating a stage
    // without improving it leaves the store untouched.
    if (it->starCount >= starCount) {
      getCoinCount = 0;  // never replace a better or equal best
      return;
    }
    getCoinCount = starCount - it->starCount;
    it = userStarDataList.erase(it);
  }

  if (auto* fb = analytics("clear")) fb->ClearStage(stageLoader->StageNum, starCount);
  userCoin += 10 * getCoinCount;
  prefStore->setInt(kCoin, userCoin);
  ShowCoins();

  userStarDataList.push_back({matchID, starCount});
  // Erasing a record moves the later ones down an index, so their keys no longer match and all are
  // written again.
  for (size_t i = 0; i < userStarDataList.size(); ++i) {
    prefStore->setString(starKey(i), VaskUtil::SerializeObjToString(userStarDataList[i]));
  }
  auto records = static_cast<int32_t>(userStarDataList.size());
  prefStore->setInt(kStarCount, records);
  cursorStage = records;
  SaveMaxStage();
}

// Stores the shared cursorStage as it stands. Called before Start has loaded it, this would
// replace the saved cursor with the initial 0.
void UserData::SaveMaxStage() {
  requireStore();
  prefStore->setInt(kCursor, cursorStage);
}

// The sign bit is no skin, and the plain ball is always owned. A worn skin that is not owned,
// or that the shop does not have, comes from a damaged or edited file: the plain ball is worn.
// Bits of skins the shop does not have are kept as they are, so a purchase never drops them.
void UserData::LoadSkins() {
  const int32_t stored = prefStore->getInt(kSkinOwned, 1);
  // A stored 4, skin 2 alone, becomes 5 as bit 0 is added. The corrected mask stays in memory
  // until BuySkin next writes it.
  ownedSkins = (stored & INT32_MAX) | 1;
  if (stored != ownedSkins && prefStore->hasKey(kSkinOwned))
    eng::log::error("UserData: \"", kSkinOwned, "\" holds ", stored, ", read as ", ownedSkins);
  skinInUse = prefStore->getInt(kSkinInUse, 0);
  if (!OwnsSkin(skinInUse) || skinInUse >= skinCount) {
    eng::log::error("UserData: \"", kSkinInUse, "\" names skin ", skinInUse, ", which is not owned; the plain ball is worn");
    skinInUse = 0;
  }
}

bool UserData::OwnsSkin(int skin) const {
  // The range is tested before the shift, since shifting by a negative or too large amount is
  // undefined. With mask 5, skins 0 and 2 are owned and skin 1 is not.
  return skin >= 0 && skin < kMaxSkins && (ownedSkins >> skin & 1) != 0;
}

bool UserData::BuySkin(int skin, int32_t price) {
  requireStore();
  // Every refusal comes before the first change. The limit of 31 skins keeps the shift below out
  // of the sign bit, and a price equal to the coins held is accepted.
  if (skin < 0 || skin >= std::min(skinCount, kMaxSkins) || OwnsSkin(skin) || price < 0 || price > userCoin) return false;
  // All three keys in this one call: the frame's commit holds them together.
  userCoin -= price;
  ownedSkins |= 1 << skin;
  skinInUse = skin;
  prefStore->setInt(kCoin, userCoin);
  prefStore->setInt(kSkinOwned, ownedSkins);
  prefStore->setInt(kSkinInUse, skinInUse);
  ShowCoins();
  return true;
}

bool UserData::UseSkin(int skin) {
  requireStore();
  if (!OwnsSkin(skin)) return false;
  // Choosing the skin already worn skips the write but still refreshes the view.
  if (skin != skinInUse) {
    skinInUse = skin;
    prefStore->setInt(kSkinInUse, skinInUse);
  }
  if (skinView) skinView->ShowSkins();
  return true;
}

// Each target is optional. Callers change userCoin first, and BuySkin also the skin fields, so
// that one call shows the finished state.
void UserData::ShowCoins() {
  std::string text = std::to_string(userCoin);
  if (coinText) coinText->setText(text);
  if (coinTextAtSkin) coinTextAtSkin->setText(text);
  if (skinView) skinView->ShowSkins();  // what the coins reach has changed
}

// Public methods that use the store call this first, so a missing store throws before any state
// has changed.
void UserData::requireStore() const {
  if (!prefStore) throw std::logic_error("UserData: prefStore must be set in the scene");
}
