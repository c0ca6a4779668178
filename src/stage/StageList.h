// StageList: the catalogue of shipped stages in play order, the only place where stage documents
// become StageInfo records, and the join of stages with the player's star records for the stage
// select. Lives in the game scene for the whole run.
//
// Start order: the scene creates UserData before StageList, so the progress store has loaded
// the cursor by the time this start fills the stage select.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/StageInfo.h"
#include "core/starMatchStageStruct.h"
#include "platform/engine/Component.h"
#include "stage/StageStarReceiver.h"
#include "stage/stageUserDataStruct.h"

class UserData;

class StageList : public eng::Component {
 public:
  // Set in the scene.
  UserData* userData = nullptr;
  StageStarReceiver* stageSellect = nullptr;
  std::vector<stageUserDataStruct> stageList;  // the documents; never added or removed at run time
  // The stage number the daily stage is built under, outside the catalogue, and its document.
  static constexpr int kDailyStage = -1000;
  std::string dailyDocument;

  bool isLoad = false;  // the first matching has been handed to the stage select

  // Loads the star records, then matches them to the stages.
  void Start() override;

  // A fresh record of entry idx, owned by the caller; nullptr for -1. Parsed anew on every call
  // (the editor rewrites entries), unless keepParsed is on. Throws eng::JsonError for a broken
  // document and std::out_of_range for an index outside the catalogue.
  std::unique_ptr<StageInfo> GetStageInfo(int idx);
  // For a headless board whose documents stay as they are while it is lent out: each catalogue
  // entry is parsed at its first call and copied out after that. Whoever changes stageList (or
  // dailyDocument) must switch it off, which forgets the parsed records; a broken document is
  // never kept, so it throws again at every call. Off unless set.
  void keepParsed(bool on);
  // Refreshes every entry's grade in catalogue order and hands the grades to the stage select.
  // A broken document stops it there: earlier entries are refreshed, the stage select not told.
  void MatchStageIdToStarCount();
  // starCount of the first record whose stageId is key, or -1.
  static int MatchKey(int key, const std::vector<starMatchStageStruct>& tmpList);
  int GetStageCount() const { return static_cast<int>(stageList.size()); }

 private:
  void ReadEntry(int idx, StageInfo& info) const;
  bool keepParsed_ = false;
  std::vector<std::unique_ptr<const StageInfo>> parsed_;  // by catalogue index, while kept
};
