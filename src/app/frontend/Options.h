// Options: how one run of the front-end goes (the desktop reads them from its command line,
// desktop/Flags.h; the browser page sets its own).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "stage/LaunchRequest.h"

namespace frontend {

struct Options {
  int windowWidth = 0, windowHeight = 0;  // 0: portrait, fitted to the display
  std::string screenshot;                 // written after `frames` frames, or at the end
  int frames = -1;                        // stop after this many frames; -1: run until closed
  std::string inputScript;
  std::string replay;                     // a recorded run to play back instead of playing
  std::string dataDir;                    // empty: the user's data folder
  std::string frameStats;                 // frame times written here at exit
  std::string stagesDir;                  // stage documents replacing the shipped ones
  std::optional<uint64_t> seed;           // the chapter draws; automated runs default to 7
  bool fast = false;                      // no vsync, no pacing: frames as fast as they draw
  bool software = false;                  // every frame through the software renderer
  bool compareSoftware = false;           // each screenshot also as the software renderer draws it
  bool noPause = false;                   // keep running without focus
  bool fixedFrames = false;               // 1/60 s of game time a frame, as scripted runs step
  bool stats = false;                     // start with the F3 read-out shown
  bool verbose = false;                   // debug log lines (haptic pulses among them)
  bool probeDisplay = false;              // only say whether a window can be opened (exit code)
  bool help = false;
  bool version = false;
  bool colourGlyphs = false;              // colour-blind glyphs on for this run
  LaunchRequest launch;                   // --stage-code, or the page's link: opened once home is up
  std::string pageAddress;                // where shared links point; empty: the game's home page
  std::string language;                   // --lang: this run's language; empty: stored, else the system's
  std::vector<std::string> locales;       // the system's locale names, most wanted first (the host's)

  // Scripted or counted runs step exactly 1/60 s of game time per frame, ignore focus and
  // open no links, so they replay the same way every time.
  bool automated() const { return !inputScript.empty() || !replay.empty() || !screenshot.empty() || frames >= 0; }
};

}  // namespace frontend
