#include "scene/Services.h"

#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "feedback/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/AppEventsLocal.h"
#include "platform/render/WorkAhead.h"
#include "progress/Retention.h"
#include "progress/UserData.h"
#include "scene/Sounds.h"
#include "services/FacebookManager.h"
#include "stage/StageList.h"

namespace scene {
namespace {

// The clips come out the same for every world at one rate and nothing changes them: a process
// that builds many worlds (the stage tool, the tests) synthesises them once.
// Clips may also be made one at a time ahead of the scene (soundClipsAhead).
struct ClipStore {
  std::mutex guard;
  struct Made {
    SoundClips clips;
    int next = 0;  // clips before this one are made
  };
  std::map<int, Made> made;
};

ClipStore& clipStore() {
  static ClipStore store;
  return store;
}

const SoundClips& clipsAt(int sampleRate) {
  ClipStore& store = clipStore();
  std::lock_guard<std::mutex> lock(store.guard);
  ClipStore::Made& m = store.made[sampleRate];
  for (; m.next < soundClipCount(); ++m.next) buildSoundClip(m.clips, m.next, sampleRate);
  return m.clips;
}

}  // namespace

void soundClipsAhead(eng::WorkAhead& ahead, int sampleRate) {
  // A tone a step; a clip the scene made meanwhile is not made twice.
  struct Progress {
    int index = -1;
    std::optional<eng::Synthesis> synth;
  };
  ahead.addSteps([sampleRate, p = std::make_shared<Progress>()] {
    ClipStore& store = clipStore();
    if (!p->synth) {
      std::lock_guard<std::mutex> lock(store.guard);
      p->index = store.made[sampleRate].next;
      if (p->index >= soundClipCount()) return false;
      p->synth.emplace(soundClipSynthesis(p->index, sampleRate));
    }
    if (p->synth->step()) return true;
    auto clip = std::make_shared<const eng::AudioClip>(p->synth->clip());
    p->synth.reset();
    std::lock_guard<std::mutex> lock(store.guard);
    ClipStore::Made& m = store.made[sampleRate];
    if (m.next == p->index) setSoundClip(m.clips, m.next++, std::move(clip));
    return m.next < soundClipCount();
  });
}

Services buildServices(eng::World& world, const ServiceOptions& options) {
  if (!options.prefs || !options.clock) throw std::invalid_argument("buildServices needs a preference store and a clock");
  Services s;
  if (!world.system<eng::Audio>()) world.AddSystem(std::make_unique<eng::Audio>());
  s.appEvents = world.system<eng::AppEventsLocal>();
  if (!s.appEvents) {
    eng::AppEventsLocal::Options o;
    o.logFile = options.eventsLog;
    s.appEvents = &world.AddSystem(std::make_unique<eng::AppEventsLocal>(o));
  }

  eng::GameObject& sound = world.CreateObject("SoundManager");
  s.sound = &sound.AddComponent<SoundManager>();
  s.sound->audioSource = &sound.AddComponent<eng::AudioSource>();
  s.sound->haptics = options.haptics;
  assignSounds(*s.sound, clipsAt(options.soundSampleRate));

  eng::GameObject& analytics = world.CreateObject("FacebookManager");
  s.retention = &analytics.AddComponent<Retention>();
  s.retention->prefStore = options.prefs;
  s.retention->clock = options.clock;
  s.facebook = &analytics.AddComponent<FacebookManager>();
  s.facebook->Retention = s.retention;
  s.facebook->appEvents = s.appEvents;

  // The progress store before the catalogue: the catalogue's start reads the loaded records.
  eng::GameObject& user = world.CreateObject("UserData");
  s.userData = &user.AddComponent<UserData>();
  s.userData->prefStore = options.prefs;

  eng::GameObject& list = world.CreateObject("StageList");
  s.stageList = &list.AddComponent<StageList>();
  s.stageList->userData = s.userData;
  s.stageList->stageList = options.catalogue;
  return s;
}

}  // namespace scene
