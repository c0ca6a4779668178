// StageSaver: the record built from the editor's root, the checks, the file written.
#include "stage/StageSaver.h"

#include <memory>

#include "core/StageInfo.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/ObjectType.h"
#include "pieces/Prison.h"
#include "pieces/StageSetter.h"
#include "platform/device/DataDir.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "play/GuideLineDrawer.h"
#include "screens/HintArrow.h"
#include "stage/HintDir.h"
#include "stage/StageFile.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"

namespace {

// The width at which the piece's picture is drawn: the designer stretches the picture, not sizeX.
float drawnWidth(const eng::GameObject& child) {
  const auto* sprite = child.GetComponent<eng::SpriteRenderer>();
  // Without a sprite the width saved is 0; the save is not refused for it.
  return sprite ? sprite->size().x : 0.0f;
}

template <class T>
const T* need(const eng::GameObject& child, const char* component) {
  // A null result makes SaveObjData return false, which ends BuildRecord and refuses the whole
  // stage instead of saving it with a typed entry short.
  const T* c = child.GetComponent<T>();
  if (!c) eng::log::error("editor: piece \"", child.name(), "\" is marked as a ", component, " but has no ", component);
  return c;
}

// The builder leaves its hint arrows under the root it built into; they go back as hints.
eng::Vec3 hintOf(const eng::GameObject& arrow) {
  // A HintDir holds the direction itself and is preferred, because an angle can only give back a
  // vector of length 1. The fallback undoes the turn made in StageLoader::SetHintArrow: an arrow
  // at -90 degrees gives (1, 0).
  if (const auto* exact = arrow.GetComponent<HintDir>()) return exact->dir;
  eng::Vec2 up = eng::rotateDeg({0, 1}, arrow.transform().localRotationZ());
  return {up.x, up.y, 0};
}

}  // namespace

void StageSaver::Awake() {
  if (!stageLoader) stageLoader = gameObject().GetComponent<StageLoader>();
}

// The path is relative, and Write joins it to dataDir: number 7 gives "Saves/stage7.json".
std::string StageSaver::StagePath(int32_t number) { return "Saves/stage" + std::to_string(number) + ".json"; }

bool StageSaver::Save() { return SaveStageData(); }

// The test plays the catalogue's stage of that number; a new number has none yet, and building
// it would only empty the board.
bool StageSaver::Test() {
  if (!SaveStageData()) return false;
  // The save has already succeeded here, so a false from this branch means only that nothing was
  // started. The range check also keeps LoadStage from clearing the board for a number it cannot
  // build.
  if (!stageList || StageNum < 0 || StageNum >= stageList->GetStageCount()) {
    eng::log::error("editor: saved, but the catalogue has no stage ", StageNum, " to test");
    return false;
  }
  stageLoader->StageNum = StageNum;
  stageLoader->LoadStage();
  return true;
}

void StageSaver::Remove() {
  if (!saveStage) return;
  // The list is copied before anything is destroyed, so the loop does not depend on what Destroy
  // does to the children. The root itself stays for the next stage.
  std::vector<eng::GameObject*> children;
  for (const auto& ch : saveStage->children()) children.push_back(ch.get());
  for (eng::GameObject* ch : children) world().Destroy(ch);
}

bool StageSaver::SaveStageData() {
  StageInfo record;
  if (!BuildRecord(record)) {
    lastRefusal = "a piece cannot be saved (see the log)";
    eng::log::error("editor: stage ", StageNum, " not saved");
    return false;
  }
  // The findings are advice: they are stored and logged, and the write goes ahead however many
  // there are. Only a refusal by Write or BuildRecord stops a save.
  Check(record);
  return Write(record);
}

bool StageSaver::BuildRecord(StageInfo& record) const {
  // Starts from the defaults, so nothing the caller's record held before can end up in the lists
  // appended to below.
  record = StageInfo{};
  record.stageID = StageNum;
  if (lighter) record.spawnPos = lighter->transform().position();
  if (!saveStage) return true;
  if (const auto* judge = saveStage->GetComponent<StageSetter>()) {
    // The count is taken from the judge's list, so the two fields agree in what is saved.
    record.ballCount = static_cast<int32_t>(judge->ballTypeList.size());
    record.ballTypeList = judge->ballTypeList;
  }
  for (const auto& ch : saveStage->children()) {
    const eng::GameObject& child = *ch;
    if (child.isDestroyed()) continue;  // removed this frame, gone at its end
    const auto* marker = child.GetComponent<ObjectType>();
    if (!marker) {
      // Hint arrows are the one kind of child accepted without an ObjectType. They go to
      // hintDirList and not to objStructList; any other unmarked child refuses the save.
      if (child.GetComponent<HintArrow>()) {
        record.hintDirList.push_back(hintOf(child));
        continue;
      }
      eng::log::error("editor: piece \"", child.name(), "\" has no kind marker");
      return false;
    }
    // The typed entry and the piece are appended in the same pass over the children, so the third
    // star in objStructList has its colour at starColorList[2]. The builder's running counters
    // depend on this order.
    if (!SaveObjData(child, record)) return false;
    const eng::Transform& t = child.transform();
    // Reads back what SetStage applies: x and y from the Euler angles, z from the separate z
    // rotation. Taking all three from one source would no longer mirror the way the piece is
    // built.
    record.objStructList.push_back({marker->thisType, t.position(), {t.localEulerAngles().x, t.localEulerAngles().y, t.localRotationZ()}, t.localScale()});
  }
  return true;
}

bool StageSaver::SaveObjData(const eng::GameObject& child, StageInfo& record) {
  // The marker is used without a null check, so the caller must have found it first, as
  // BuildRecord does.
  switch (child.GetComponent<ObjectType>()->thisType) {
    case objType::star: {
      const auto* light = need<Lights>(child, "Lights");
      if (!light) return false;
      record.starColorList.push_back(light->thisColor);
      return true;
    }
    case objType::box: {
      const auto* bar = need<ColorBar>(child, "ColorBar");
      if (!bar) return false;
      record.boxStructList.push_back({bar->thisColor, drawnWidth(child), bar->isNonColorBox});
      return true;
    }
    case objType::triangle: {
      const auto* box = need<ColorBox>(child, "ColorBox");
      if (!box) return false;
      record.triangleStructList.push_back({box->thisColor, drawnWidth(child), box->isNonColorBox});
      return true;
    }
    case objType::prison: {
      const auto* prison = need<Prison>(child, "Prison");
      if (!prison) return false;
      // Pair numbers are saved as they stand on the prison and the key. The builder matches them
      // by equality, so changing one side alone would break the pair.
      record.prisonIndexList.push_back(prison->pairKeyIndex);
      return true;
    }
    case objType::key: {
      const auto* key = need<Key>(child, "Key");
      if (!key) return false;
      record.keyStructList.push_back({key->thisColor, key->pairPrisonIndex});
      return true;
    }
    case objType::batery: return true;
  }
  return true;  // any other value carries no data
}

bool StageSaver::saveHintDir() {
  // Two points are needed because the hint is the first stretch of the traced line: from (0, 1) to
  // (2, 4) it is (2, 3). It is stored at that length, and the builder normalizes it when it turns
  // the arrow.
  if (!lineDrawer || lineDrawer->ReturnPointList().size() < 2) {
    eng::log::error("editor: no traced guide line to take a hint from; aim first");
    return false;
  }
  const std::vector<eng::Vec3>& points = lineDrawer->ReturnPointList();
  const eng::Vec3 d = points[1] - points[0];
  // This check also makes the lookup below sound: -1, for which GetStageInfo returns null, and
  // indexes it would throw for do not get past it.
  if (!stageList || StageNum < 0 || StageNum >= stageList->GetStageCount()) {
    eng::log::error("editor: the catalogue has no stage ", StageNum, " to add a hint to");
    return false;
  }
  std::unique_ptr<StageInfo> record = stageList->GetStageInfo(StageNum);
  record->hintDirList.push_back(d);
  // What is written is the catalogue's document with one more hint, not the pieces now on the edit
  // root.
  return Write(*record);
}

void StageSaver::Check(const StageInfo& record) {
  // Cleared before the early return, so findings of an earlier stage do not linger when no
  // checkStage is set.
  lastFindings.clear();
  if (!checkStage) return;
  lastFindings = checkStage(StageFile::Write(record));
  eng::log::info("editor: stage ", StageNum, " checked: ", lastFindings.size(), " findings");
  for (const std::string& f : lastFindings) eng::log::warn("editor: stage ", StageNum, ": ", f);
}

bool StageSaver::Write(const StageInfo& record) {
  std::string text;
  // Writing the text and reading it back share one try: a number that cannot be written and a list
  // over the reader's limits both end as a refusal, before the file is touched. The probe record
  // is then thrown away.
  try {
    text = StageFile::Write(record);
    StageInfo probe;
    StageFile::Read(text, probe);  // the game's own reader: what it refuses is not saved
  } catch (const std::exception& e) {
    lastRefusal = std::string("the game would refuse this stage (") + e.what() + "); the previous save is kept";
    eng::log::error("editor: stage ", StageNum, " not saved: ", lastRefusal);
    return false;
  }
  lastRefusal.clear();
  // The file is named after StageNum, not after the stageID in the record. Since lastRefusal was
  // emptied just above, it holds text after this point only if the file could not be written.
  if (!eng::writeTextFile(dataDir, StagePath(StageNum), text)) {
    lastRefusal = "the file could not be written (see the log); the previous save is kept";
    return false;
  }
  eng::log::info("editor: saved ", (dataDir / StagePath(StageNum)).string());
  return true;
}
