// StageList: see the header. The matching keeps nothing: each one re-reads every document in
// full, which stays far below a millisecond for the shipped set (bench/bench_stage.cpp).
#include "stage/StageList.h"

#include <stdexcept>
#include <string>

#include "platform/formats/JsonReader.h"
#include "progress/UserData.h"
#include "stage/StageFile.h"

void StageList::Start() {
  if (!userData) throw std::logic_error("StageList: userData is not set in the scene");
  userData->LoadStarCountList();
  // Must follow the load above: the matching reads the records from userData, so the other way
  // round it would grade the stages against a list not yet loaded.
  MatchStageIdToStarCount();
}

void StageList::ReadEntry(int idx, StageInfo& info) const {
  if (idx < 0 || idx >= GetStageCount())
    throw std::out_of_range("StageList: no catalogue entry " + std::to_string(idx) + " (of " +
                            std::to_string(GetStageCount()) + ")");
  try {
    StageFile::Read(stageList[static_cast<size_t>(idx)].stageInfo, info);
  } catch (eng::JsonError& e) {
    // The catch is by reference and the bare throw passes on the same exception object, so the
    // added entry number reaches the caller.
    e.prependContext("stage document " + std::to_string(idx));
    throw;
  }
}

std::unique_ptr<StageInfo> StageList::GetStageInfo(int idx) {
  if (idx == -1) return nullptr;
  auto info = std::make_unique<StageInfo>();
  // The daily document is read afresh on each call, even with keepParsed on. While it is empty,
  // the negative number goes on to ReadEntry, which throws std::out_of_range.
  if (idx == kDailyStage && !dailyDocument.empty()) {
    StageFile::Read(dailyDocument, *info);
    return info;
  }
  if (!keepParsed_) {
    ReadEntry(idx, *info);
    return info;
  }
  // A null slot means not parsed yet; resizing adds null slots.
  if (parsed_.size() != stageList.size()) parsed_.resize(stageList.size());
  if (idx >= 0 && idx < GetStageCount() && parsed_[static_cast<size_t>(idx)]) {
    *info = *parsed_[static_cast<size_t>(idx)];
    return info;
  }
  // This throws for a bad index or a broken document before the next line runs, so the slot access
  // there is in range and a failed entry leaves its slot null. The kept record is a copy, which
  // the caller cannot alter through the one returned.
  ReadEntry(idx, *info);
  parsed_[static_cast<size_t>(idx)] = std::make_unique<const StageInfo>(*info);
  return info;
}

void StageList::keepParsed(bool on) {
  keepParsed_ = on;
  if (!on) parsed_.clear();
}

void StageList::MatchStageIdToStarCount() {
  if (!userData) throw std::logic_error("StageList: userData is not set in the scene");
  if (!stageSellect) throw std::logic_error("StageList: stageSellect is not set in the scene");
  const std::vector<starMatchStageStruct>& records = userData->userStarDataList;
  std::vector<int32_t>& grades = stageSellect->stageStarCountList;
  for (int i = 0; i < GetStageCount(); ++i) {
    StageInfo info;
    ReadEntry(i, info);
    // The join goes by the stageID inside the document, not by catalogue position, so moving an
    // entry does not change its grade.
    int grade = MatchKey(info.stageID, records);
    stageList[static_cast<size_t>(i)].starCount = grade;
    // The scene sizes the list; a short one fails here instead of writing past its end.
    grades.at(static_cast<size_t>(i)) = grade;
  }
  // The flag is set after SetData returns, so if that throws, the next matching calls SetData
  // again.
  if (!isLoad) {
    stageSellect->SetData();
    isLoad = true;
  } else {
    stageSellect->SetStageStarInfo();
  }
}

int StageList::MatchKey(int key, const std::vector<starMatchStageStruct>& tmpList) {
  // With two records for stage 5, graded 2 and then 3, key 5 gives 2.
  for (const starMatchStageStruct& r : tmpList)
    if (r.stageId == key) return r.starCount;
  return -1;
}
