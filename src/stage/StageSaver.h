// StageSaver: the editor's writer. Turns the children of the editor's stage root into a stage
// record and writes it as data folder + "/Saves/stage" + number + ".json"; also records a hint
// direction from the current aim onto the catalogue's document of that number.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class StageInfo;
class StageList;
class StageLoader;
class GuideLineDrawer;

class StageSaver : public eng::Component {
 public:
  int32_t StageNum = 0;  // written as stageID and used in the file name

  // Set in the scene.
  eng::GameObject* saveStage = nullptr;  // the editor's root; its judge holds the ball list
  eng::GameObject* lighter = nullptr;    // its position is saved as spawnPos
  GuideLineDrawer* lineDrawer = nullptr;
  StageList* stageList = nullptr;
  std::filesystem::path dataDir;  // the application's data folder
  // The stage tool's checks, run on every record before it is written: one line per finding.
  // None: nothing is checked.
  std::function<std::vector<std::string>(const std::string& document)> checkStage;

  StageLoader* stageLoader = nullptr;  // the builder on the same object, looked up when created

  // What the checks found in the record of the last save; a designer may save work in
  // progress, so findings never stop a save.
  std::vector<std::string> lastFindings;
  // Why the last save was refused ("" after a good one): a record the game would refuse to
  // load (beyond the stage bounds, a value no document holds) is never written, and the save
  // it would have replaced stays.
  std::string lastRefusal;

  void Awake() override;

  // Each returns false, with the reason logged, when nothing was written; an older file of the
  // same number is then untouched.
  bool Save();
  bool Test();
  void Remove();
  bool SaveStageData();
  // Appends one piece's kind data; false when the piece lacks its marker or its component.
  static bool SaveObjData(const eng::GameObject& child, StageInfo& record);
  bool saveHintDir();

  // The record SaveStageData would write, or false (logged) when a piece cannot be saved.
  bool BuildRecord(StageInfo& record) const;
  static std::string StagePath(int32_t number);  // relative to the data folder

 private:
  void Check(const StageInfo& record);
  bool Write(const StageInfo& record);
};
