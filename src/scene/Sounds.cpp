// Sounds: recipes of the game's clips. Pitches are semitones from A4 (C5 = 3, C6 = 15).
// Peaks stay near half scale so a few overlapping one-shots rarely reach the mixer's limit.
#include "scene/Sounds.h"

#include <iterator>
#include <vector>

#include "feedback/SoundManager.h"
#include "platform/audio/Synth.h"

namespace scene {
namespace {

using eng::Tone;
using eng::Wave;
using eng::noteHz;

// Returns the synthesis and not a finished clip, so a caller can either step through it in small
// pieces or ask for the clip at once.
eng::Synthesis make(const char* name, int rate, std::vector<Tone> tones, float peak, float length = 0) {
  return eng::Synthesis(name, rate, std::move(tones), peak, length);
}

// A glassy bell: the fundamental rings longest, two partials add the strike.
void addBell(std::vector<Tone>& tones, float start, float semis, float gain, float ring) {
  const float hz = noteHz(semis);
  tones.push_back({.start = start, .length = ring * 3, .freq = hz, .gain = gain, .attack = 0.003f, .decay = ring});
  tones.push_back({.start = start, .length = ring * 2, .freq = hz * 2, .gain = gain * 0.3f, .attack = 0.002f, .decay = ring * 0.4f});
  // The factor 3.01 sets this partial slightly off the exact harmonic. For C6 (1046.5 Hz) with a
  // ring of 0.14 the three tones last 0.42, 0.28 and 0.14 seconds, so the brightest goes first.
  tones.push_back({.start = start, .length = ring, .freq = hz * 3.01f, .gain = gain * 0.1f, .attack = 0.001f, .decay = ring * 0.15f});
}

eng::Synthesis button(int rate) {
  return make("button", rate,
              {{.length = 0.07f, .freq = 1320, .freqEnd = 990, .attack = 0.002f, .decay = 0.025f},
               {.length = 0.012f, .freq = 0, .gain = 0.12f, .wave = Wave::Noise, .attack = 0.0005f, .decay = 0.004f}},
              0.45f);
}

eng::Synthesis light(int rate, const char* name, float semis) {
  std::vector<Tone> tones;
  addBell(tones, 0, semis, 1, 0.14f);
  return make(name, rate, tones, 0.5f);
}

eng::Synthesis star(int rate, const char* name, float semis) {
  std::vector<Tone> tones;
  for (int i = 0; i < 2; ++i) {
    // The second note comes 60 ms later and seven semitones, a fifth, higher, while the first
    // still sounds. For star0 that is 880 Hz and then about 1319 Hz, over 0.32 seconds in all.
    tones.push_back({.start = 0.06f * i, .length = 0.26f, .freq = noteHz(semis + 7.0f * i), .gain = 1,
                     .wave = Wave::Triangle, .attack = 0.004f, .decay = 0.09f, .vibratoHz = 7, .vibratoCents = 15});
  }
  return make(name, rate, tones, 0.45f);
}

eng::Synthesis bound(int rate) {
  // A wobbling drop from 330 to 220 Hz, with a 30 ms tap an octave above its start to mark the
  // hit.
  return make("bound", rate,
              {{.length = 0.22f, .freq = 330, .freqEnd = 220, .attack = 0.004f, .decay = 0.08f, .vibratoHz = 18, .vibratoCents = 40},
               {.length = 0.03f, .freq = 660, .gain = 0.3f, .wave = Wave::Triangle, .attack = 0.001f, .decay = 0.01f}},
              0.5f);
}

eng::Synthesis clear(int rate) {
  std::vector<Tone> tones;
  const float run[] = {3, 7, 10};  // C5 E5 G5, then C6 held
  for (int i = 0; i < 3; ++i) {
    // Notes start 0.09 seconds apart but last 0.16, so the run overlaps. The held note follows at
    // 0.27, the next step of the same rhythm.
    tones.push_back({.start = 0.09f * i, .length = 0.16f, .freq = noteHz(run[i]), .gain = 0.8f,
                     .wave = Wave::Triangle, .attack = 0.005f, .decay = 0.08f});
  }
  tones.push_back({.start = 0.27f, .length = 0.65f, .freq = noteHz(15), .gain = 1, .wave = Wave::Triangle,
                   .attack = 0.01f, .decay = 0.3f, .vibratoHz = 5.5f, .vibratoCents = 12});
  // An octave above the held note at a quarter of its gain, fading sooner, so it brightens the
  // start of the note.
  tones.push_back({.start = 0.27f, .length = 0.65f, .freq = noteHz(27), .gain = 0.25f, .attack = 0.01f, .decay = 0.2f});
  return make("clear", rate, tones, 0.55f);
}

// Four soft chords (C F G C) over a walking bass, with a few bells on top.
eng::Synthesis clearBG(int rate) {
  const float chords[4][3] = {{-9, -5, -2}, {-4, 0, 3}, {-2, 2, 5}, {-9, -5, -2}};
  const float bass[4] = {-21, -28, -26, -21};
  const float bells[4] = {19, 15, 17, 15};  // E6 C6 D6 C6
  constexpr float kBar = 0.6f;
  std::vector<Tone> tones;
  for (int b = 0; b < 4; ++b) {
    const float at = kBar * b;
    // The last bar is held half as long again: it starts at 1.8 seconds and ends at 2.7, so the
    // closing chord can fade out.
    const float hold = b == 3 ? kBar * 1.5f : kBar;
    for (float n : chords[b]) {
      tones.push_back({.start = at, .length = hold, .freq = noteHz(n), .gain = 0.3f, .attack = 0.08f, .decay = hold});
    }
    tones.push_back({.start = at, .length = hold, .freq = noteHz(bass[b]), .gain = 0.5f, .wave = Wave::Triangle,
                     .attack = 0.01f, .decay = 0.35f});
    // Bells fall on the half bar, between chord changes. The last starts at 2.1 seconds and is
    // over by 2.46, before its chord ends.
    addBell(tones, at + kBar * 0.5f, bells[b], 0.25f, 0.12f);
  }
  return make("clearBG", rate, tones, 0.3f);
}

eng::Synthesis unlock(int rate) {
  std::vector<Tone> tones{{.length = 0.015f, .freq = 0, .gain = 0.4f, .wave = Wave::Noise, .attack = 0.0005f, .decay = 0.005f}};
  // The noise click is over at 15 ms, so it stands apart from the two bells, which start at 50 and
  // 130 ms and overlap.
  addBell(tones, 0.05f, 10, 0.8f, 0.09f);  // G5
  addBell(tones, 0.13f, 17, 1.0f, 0.11f);  // D6
  return make("unlock", rate, tones, 0.5f);
}

eng::Synthesis laser(int rate) {
  // Two sweeps of equal length, starting and ending an octave apart (1800 and 900 Hz, 260 and 130
  // Hz). Only the upper one has vibrato.
  return make("laser", rate,
              {{.length = 0.32f, .freq = 1800, .freqEnd = 260, .gain = 0.7f, .wave = Wave::SoftSquare,
                .attack = 0.003f, .decay = 0.14f, .vibratoHz = 30, .vibratoCents = 60},
               {.length = 0.32f, .freq = 900, .freqEnd = 130, .gain = 0.5f, .attack = 0.003f, .decay = 0.12f}},
              0.4f);
}

}  // namespace

namespace {

struct Recipe {
  eng::AudioClipPtr SoundClips::*clip;
  // A plain function pointer, so the lambdas in the table cannot capture; each writes out its own
  // name and pitch.
  eng::Synthesis (*make)(int rate);
};

// The position here is the clip index used by all the functions below and by callers that make
// clips one at a time. The count follows the table, but a new clip also needs a SoundClips member
// and a line in assignSounds.
constexpr Recipe kRecipes[] = {
    {&SoundClips::soundBtn, [](int r) { return button(r); }},
    {&SoundClips::lightOn0, [](int r) { return light(r, "lightOn0", 15); }},  // C6
    {&SoundClips::lightOn1, [](int r) { return light(r, "lightOn1", 19); }},  // E6
    {&SoundClips::lightOn2, [](int r) { return light(r, "lightOn2", 22); }},  // G6
    {&SoundClips::star0, [](int r) { return star(r, "star0", 12); }},         // A5, then E6
    {&SoundClips::star1, [](int r) { return star(r, "star1", 14); }},
    {&SoundClips::star2, [](int r) { return star(r, "star2", 16); }},
    {&SoundClips::bound, [](int r) { return bound(r); }},
    {&SoundClips::clear, [](int r) { return clear(r); }},
    {&SoundClips::clearBG, [](int r) { return clearBG(r); }},
    {&SoundClips::unlock, [](int r) { return unlock(r); }},
    {&SoundClips::laser, [](int r) { return laser(r); }},
};

}  // namespace

int soundClipCount() { return static_cast<int>(std::size(kRecipes)); }

eng::Synthesis soundClipSynthesis(int index, int sampleRate) {
  // An index out of range gives a synthesis without tones instead of reading past the table.
  if (index < 0 || index >= soundClipCount()) return eng::Synthesis("", 0, {}, 0);
  return kRecipes[index].make(sampleRate);
}

void setSoundClip(SoundClips& clips, int index, eng::AudioClipPtr clip) {
  // The member pointer picks the field to fill. With an index out of range the set stays unchanged
  // and the clip is dropped.
  if (index >= 0 && index < soundClipCount()) clips.*kRecipes[index].clip = std::move(clip);
}

void buildSoundClip(SoundClips& clips, int index, int sampleRate) {
  // Renders the whole clip before returning, unlike stepping through soundClipSynthesis.
  setSoundClip(clips, index, std::make_shared<const eng::AudioClip>(soundClipSynthesis(index, sampleRate).clip()));
}

SoundClips buildSoundClips(int sampleRate) {
  SoundClips c;
  for (int i = 0; i < soundClipCount(); ++i) buildSoundClip(c, i, sampleRate);
  return c;
}

void assignSounds(SoundManager& manager, const SoundClips& clips) {
  // Copied field by field, not through the recipe table, so a clip missing here never reaches the
  // manager. The set must be filled first: a clip made later does not show up in the manager by
  // itself.
  manager.soundBtn = clips.soundBtn;
  manager.lightOn0 = clips.lightOn0;
  manager.lightOn1 = clips.lightOn1;
  manager.lightOn2 = clips.lightOn2;
  manager.star0 = clips.star0;
  manager.star1 = clips.star1;
  manager.star2 = clips.star2;
  manager.bound = clips.bound;
  manager.clear = clips.clear;
  manager.clearBG = clips.clearBG;
  manager.unlock = clips.unlock;
  manager.laser = clips.laser;
}

}  // namespace scene
