/*
 * Turns a stage record into live game objects under the judge's root. LoadStage and ModifyStage
 * prepare that root and meet in LoadStageData, which empties it, picks the shared stage or entry
 * StageNum, and passes the record to SetStage and then SetHintArrow. SetStage walks the pieces in
 * order while running counters step through the typed lists, so the nth piece of a kind takes the
 * nth entry of its list. Keys and prisons are gathered on the way and paired once the last piece
 * exists. InitIndex then resets the counters and both lists, which the next build relies on.
 */
#include "stage/StageLoader.h"

#include <cmath>
#include <string>

#include "core/StageInfo.h"
#include "pieces/ColorBar.h"
#include "pieces/ColorBox.h"
#include "pieces/Key.h"
#include "pieces/Lights.h"
#include "pieces/Prison.h"
#include "pieces/StageSetter.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "stage/SharedStage.h"
#include "stage/StageList.h"

namespace {
// The spot where the ball about to be thrown waits, relative to the launcher.
constexpr eng::Vec2 kLaunchSlot{0.26f, 0.55f};

void show(eng::GameObject* o) {
  if (o) o->SetActive(true);
}

// A document with fewer typed entries than pieces of that kind: the piece keeps its template's
// settings and the build goes on, so the running indexes are still reset at its end.
template <class T>
const T* entry(const std::vector<T>& list, int32_t index, const char* listName) {
  // The pointer returned points into the record's own list, so it is good only while that record
  // lives; SetObjData copies the values out at once.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[static_cast<size_t>(index)];
  eng::log::error("stage document has no ", listName, " entry ", index, "; piece keeps its template settings");
  return nullptr;
}
}  // namespace

void StageLoader::LoadStage() {
  if (saveStage) saveStage->SetActive(false);
  stageSetter->gameObject().SetActive(true);
  LoadStageData();
}

void StageLoader::ModifyStage() {
  if (saveStage) {
    saveStage->SetActive(true);
    // From here on stageSetter is the judge on the edit root, so the clearing and building below
    // work there. The change outlasts this call.
    if (auto* editorJudge = saveStage->GetComponent<StageSetter>()) stageSetter = editorJudge;
  }
  LoadStageData();
}

void StageLoader::LoadStageData() {
  // Runs before any stage is looked up, so when GetStageInfo returns null the board stays empty.
  CleanStage();
  if (shared && shared->playing()) {
    if (stageSetter) stageSetter->daily = false;
    if (text1) text1->setText("");
    if (upperUI_Text) upperUI_Text->setText(SharedStage::kCaption);
    // No marker belongs to -1, so this takes down whichever one is up.
    ShowTutorialOf(-1);
    SetStage(shared->stage());
    SetHintArrow(shared->stage());
    return;
  }
  const bool daily = StageNum == StageList::kDailyStage;
  if (stageSetter) stageSetter->daily = daily;
  // This label shows the raw index while the title below counts from one: StageNum 4 gives "4"
  // here and "STAGE 5" there.
  if (text1) text1->setText(daily ? std::string("DAILY") : std::to_string(StageNum));
  // TRANSLATORS: the in-game title; %d is the stage number the player sees.
  if (upperUI_Text && daily) upperUI_Text->setText(N_("DAILY"));
  else if (upperUI_Text) upperUI_Text->setFormat(N_("STAGE %d"), {std::to_string(StageNum + 1)});
  ShowTutorialOf(StageNum);
  std::unique_ptr<StageInfo> info = stageList->GetStageInfo(StageNum);
  if (!info) return;
  SetStage(*info);
  SetHintArrow(*info);
}

// Only this stage's marker shows: one another stage left up (a skip, then the next stage)
// goes. A marker already up for this stage stays as it is, its loop running on.
void StageLoader::ShowTutorialOf(int stageNum) {
  eng::GameObject* mine = nullptr;
  // The cases are catalogue indexes, one below the number in the title: case 2 is the stage titled
  // "STAGE 3".
  switch (stageNum) {
    case 0: mine = tutorialFinger; break;
    case 2: mine = tutorialText_Bounce; break;
    case 8: mine = tutorialText_ChangeColor; break;
    case 16: mine = tutorialText_Unlock; break;
    case 24: mine = tutorialText_Laser; break;
    default: break;
  }
  for (eng::GameObject* o : {tutorialFinger, tutorialText_Bounce, tutorialText_ChangeColor, tutorialText_Unlock,
                             tutorialText_Laser})
    if (o && o != mine && o->activeSelf()) o->SetActive(false);
  show(mine);
}

void StageLoader::CleanStage() {
  stageSetter->ballTypeList.clear();
  stageSetter->lightList.clear();
  // The pointers are copied out first, so the loop that destroys does not walk the child list that
  // Destroy may change. Hint arrows are children of the same root and go with the pieces.
  std::vector<eng::GameObject*> children;
  for (const auto& ch : stageSetter->gameObject().children()) children.push_back(ch.get());
  for (eng::GameObject* ch : children) world().Destroy(ch);
}

const eng::Template& StageLoader::ReturnTypeObj(objType type) const {
  switch (type) {
    case objType::star: return starObj;
    case objType::triangle: return triangleObj;
    case objType::prison: return prisonObj;
    case objType::key: return keyObj;
    case objType::batery: return bateryObj;
    case objType::box: break;
  }
  return boxObj;  // every value outside the known kinds too
}

void StageLoader::SetStage(const StageInfo& info) {
  stageSetter->stageID = info.stageID;
  if (lighter) lighter->transform().setPosition(info.spawnPos);
  for (ColorType c : info.ballTypeList) stageSetter->ballTypeList.push_back(c);
  // At this point the judge has its stageID and its balls, but lightList is still empty: the
  // lights are added as the pieces below are made.
  stageSetter->StartStage();

  eng::GameObject& root = stageSetter->gameObject();
  // For the pieces star, box, star, the second star reads starColorList[1] and the box reads
  // boxStructList[0]. Reordering the pieces without their typed lists would give them each other's
  // data.
  for (const objectStruct& o : info.objStructList) {
    eng::GameObject& copy = world().Instantiate(ReturnTypeObj(o.thisType), &root);
    copy.transform().setPosition(o.objPos);
    // The whole turn: about x or y a piece is mirrored (a battery turned over fires down).
    copy.transform().setLocalEulerAngles({o.objRotate.x, o.objRotate.y, 0});
    // The z turn comes after the Euler call, which passes 0 for z; in the other order that call
    // would wipe it.
    copy.transform().setRotationZ(o.objRotate.z);
    copy.transform().setLocalScale(o.objScale);
    SetObjData(copy, o.thisType, info);
  }
  // Pairing waits until the loop is done because a key may stand before its prison in the list. It
  // must also come before InitIndex, which empties the two lists it reads.
  MatchPrisonKey();
  InitIndex();
}

// Copies the typed data of one piece onto its component. Each counter advances even when its entry
// is absent, and the piece still joins lightList, prisonList or keyList, so a star without a
// colour entry is still handed to the judge.
void StageLoader::SetObjData(eng::GameObject& copy, objType thisType, const StageInfo& info) {
  switch (thisType) {
    case objType::star: {
      auto* light = copy.GetComponent<Lights>();
      if (const ColorType* c = entry(info.starColorList, starIndex, "starColorList")) light->thisColor = *c;
      stageSetter->lightList.push_back(light);
      ++starIndex;
      break;
    }
    case objType::box: {
      auto* bar = copy.GetComponent<ColorBar>();
      if (const boxStruct* b = entry(info.boxStructList, boxIndex, "boxStructList")) {
        bar->thisColor = b->thisColor;
        bar->sizeX = b->sizeX;
        bar->isNonColorBox = b->isNonColorBox;
        // SetSize comes after sizeX is assigned so that it can work from the new width; a bar
        // without an entry is not resized here.
        bar->SetSize();
      }
      ++boxIndex;
      break;
    }
    case objType::triangle: {
      auto* box = copy.GetComponent<ColorBox>();
      // Triangles share boxStruct with the boxes, but the sizeX of their entries is not used here.
      if (const boxStruct* b = entry(info.triangleStructList, triangleIndex, "triangleStructList")) {
        box->thisColor = b->thisColor;
        box->isNonColorBox = b->isNonColorBox;
      }
      ++triangleIndex;
      break;
    }
    case objType::prison: {
      if (const int32_t* n = entry(info.prisonIndexList, prisonIndex, "prisonIndexList"))
        copy.GetComponent<Prison>()->pairKeyIndex = *n;
      prisonList.push_back(&copy);
      ++prisonIndex;
      break;
    }
    case objType::key: {
      auto* key = copy.GetComponent<Key>();
      if (const keyStruct* k = entry(info.keyStructList, keyIndex, "keyStructList")) {
        key->thisColor = k->thisColor;
        key->pairPrisonIndex = k->pairPrisonIndex;
      }
      keyList.push_back(&copy);
      ++keyIndex;
      break;
    }
    case objType::batery: break;
  }
}

// Pairs by equal numbers, not by list position: with prisons numbered 3 and 5, a key whose
// pairPrisonIndex is 5 gets the second. StartStage is called on a key once for each prison that
// matches, after pairPrison is set; with several matches the last one stays. A key without a match
// is not started here.
void StageLoader::MatchPrisonKey() {
  for (eng::GameObject* keyObject : keyList) {
    Key* key = keyObject->GetComponent<Key>();
    for (eng::GameObject* prisonObject : prisonList) {
      Prison* prison = prisonObject->GetComponent<Prison>();
      if (key->pairPrisonIndex != prison->pairKeyIndex) continue;
      key->pairPrison = prison;
      key->StartStage();
    }
  }
}

// Without this the next build would read the typed lists from where this one stopped, and the
// pairing would meet pointers to pieces that CleanStage has since destroyed.
void StageLoader::InitIndex() {
  starIndex = boxIndex = triangleIndex = prisonIndex = keyIndex = 0;
  prisonList.clear();
  keyList.clear();
}

void StageLoader::SetHintArrow(const StageInfo& info) {
  eng::GameObject& root = stageSetter->gameObject();
  for (const eng::Vec3& d : info.hintDirList) {
    eng::GameObject& arrow = world().Instantiate(arrowObj, &root);
    // With the launcher at (1, -4) each arrow sits at (1.26, -3.45), so the arrows of one stage
    // share a spot and differ only in their turn.
    arrow.transform().setPosition({info.spawnPos.x + kLaunchSlot.x, info.spawnPos.y + kLaunchSlot.y, 0});
    // Local up along d: the up axis (0, 1) turned by theta points at (-sin, cos).
    eng::Vec2 dir = d.xy().normalized();
    // A hint of (1, 0) gives atan2(-1, 0), which is -90 degrees, and (0, 1) gives 0. Only the
    // direction survives in the arrow, not the hint's length or its z.
    arrow.transform().setRotationZ(std::atan2(-dir.x, dir.y) * eng::kRad2Deg);
    arrow.SetActive(false);
  }
}
