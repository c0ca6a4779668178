// Services: the game scene's objects that are not drawn: progress store, retention counter,
// analytics, sound, and the stage catalogue. Created in the order their starts depend on
// (the progress store's start runs before the catalogue's), which the engine keeps because
// Start runs in creation order.
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "stage/stageUserDataStruct.h"

namespace eng {
class PrefStore;
class Clock;
class Haptics;
class AppEventsLocal;
class WorkAhead;
}  // namespace eng
class UserData;
class Retention;
class FacebookManager;
class SoundManager;
class StageList;
class StageStarReceiver;

namespace scene {

struct ServiceOptions {
  eng::PrefStore* prefs = nullptr;       // required; outlives the World
  eng::Clock* clock = nullptr;           // required; outlives the World
  eng::Haptics* haptics = nullptr;       // may be null: no pulses
  std::filesystem::path eventsLog;       // empty: events are answered but kept nowhere
  std::vector<stageUserDataStruct> catalogue;  // the stage documents in play order
  int soundSampleRate = 44100;
};

struct Services {
  UserData* userData = nullptr;
  Retention* retention = nullptr;
  FacebookManager* facebook = nullptr;
  SoundManager* sound = nullptr;
  StageList* stageList = nullptr;
  eng::AppEventsLocal* appEvents = nullptr;
};

// Adds the audio and app-events systems if missing and creates the service objects. The
// caller sets UserData::stageLoader / settingPannel and StageList::stageSellect before the
// batch ends.
Services buildServices(eng::World& world, const ServiceOptions& options);
// Queues the sound clips at this rate one job each, so the splash makes them before the game
// scene asks (the clips are shared by every world of the process).
void soundClipsAhead(eng::WorkAhead& ahead, int sampleRate);

}  // namespace scene
