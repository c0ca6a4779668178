#include "app/frontend/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/formats/FloatChars.h"

namespace frontend {

eng::Vec2 screenPointFromReference(eng::Vec2 reference, eng::Vec2 screen) {
  return {reference.x * screen.x / kReferenceScreen.x, screen.y - reference.y * screen.y / kReferenceScreen.y};
}

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the next word of s.
std::string_view word(std::string_view& s) {
  s = trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view w = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
  return w;
}

bool number(std::string_view w, float& out) { return eng::parseFloat(w, out); }

bool count(std::string_view w, int& out) {
  if (w.empty()) return false;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc{} && p == w.data() + w.size() && out >= 0;
}

// Reads exactly n numbers from rest into v; nothing may follow.
bool numbers(std::string_view rest, float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!number(word(rest), v[i])) return false;
  return trim(rest).empty();
}

struct Verb {
  const char* name;
  ScriptOp op;
};
constexpr Verb kVerbs[] = {{"wait", ScriptOp::Wait},   {"down", ScriptOp::Down},   {"move", ScriptOp::Move},
                           {"up", ScriptOp::Up},       {"tap", ScriptOp::Tap},     {"drag", ScriptOp::Drag},
                           {"click", ScriptOp::Click}, {"until", ScriptOp::Until}, {"background", ScriptOp::Background},
                           {"resize", ScriptOp::Resize},       {"screenshot", ScriptOp::Screenshot},
                           {"quit", ScriptOp::Quit},   {"key", ScriptOp::Key},     {"pad", ScriptOp::Pad},
                           {"stick", ScriptOp::Stick}, {"wheel", ScriptOp::Wheel}, {"scroll", ScriptOp::Scroll},
                           {"version", ScriptOp::Version},
                           {"catalogue", ScriptOp::Catalogue}, {"seed", ScriptOp::Seed}, {"clock", ScriptOp::Clock},
                           {"prefs", ScriptOp::Prefs}, {"screen", ScriptOp::Screen}, {"finger", ScriptOp::Finger},
                           {"pause", ScriptOp::Pause}, {"resume", ScriptOp::Resume}, {"frame", ScriptOp::Frame}};

// Fills s from the words after the verb; an empty string when they fit, else why not.
std::string parseArgs(ScriptStep& s, std::string_view rest) {
  float v[5];
  switch (s.op) {
    case ScriptOp::Wait:
    case ScriptOp::Background:
      if (!count(word(rest), s.frames) || !trim(rest).empty()) return "expects one frame count: N";
      return "";
    case ScriptOp::Down:
    case ScriptOp::Move:
    case ScriptOp::Up:
    case ScriptOp::Tap:
      if (!numbers(rest, v, 2)) return "expects a point in reference pixels: X Y";
      s.a = {v[0], v[1]};
      return "";
    case ScriptOp::Drag:
      if (!numbers(rest, v, 5) || v[4] < 1 || v[4] != static_cast<float>(static_cast<int>(v[4])))
        return "expects X1 Y1 X2 Y2 FRAMES (FRAMES a whole number, at least 1)";
      s.a = {v[0], v[1]}, s.b = {v[2], v[3]}, s.frames = static_cast<int>(v[4]);
      return "";
    case ScriptOp::Resize:
      if (!numbers(rest, v, 2) || v[0] < 64 || v[1] < 64 || v[0] > 16384 || v[1] > 16384 ||
          v[0] != static_cast<float>(static_cast<int>(v[0])) || v[1] != static_cast<float>(static_cast<int>(v[1])))
        return "expects a window size in whole pixels, 64 to 16384: W H";
      s.a = {v[0], v[1]};
      return "";
    case ScriptOp::Click:
    case ScriptOp::Screenshot:
      s.text = std::string(trim(rest));
      return s.text.empty() ? (s.op == ScriptOp::Click ? "expects a button name" : "expects a file name") : "";
    case ScriptOp::Until: {
      s.text = std::string(word(rest));
      s.frames = 600;
      if (s.text.empty()) return "expects an object name: until NAME [FRAMES]";
      if (!trim(rest).empty() && (!count(word(rest), s.frames) || !trim(rest).empty()))
        return "expects at most one frame count after the name";
      return "";
    }
    case ScriptOp::Key:
      s.text = std::string(word(rest));
      s.frames = 1;
      if (s.text.empty()) return "expects a key name: key NAME [COUNT]";
      if (!trim(rest).empty() && (!count(word(rest), s.frames) || s.frames < 1 || !trim(rest).empty()))
        return "expects at most one press count (at least 1) after the name";
      return "";
    case ScriptOp::Pad:
      s.text = std::string(word(rest));
      return s.text.empty() || !trim(rest).empty() ? "expects connect, disconnect or one button name" : "";
    case ScriptOp::Stick:
      if (!numbers(rest, v, 2) || v[0] < -1 || v[0] > 1 || v[1] < -1 || v[1] > 1) return "expects a tilt, each axis -1 to 1: X Y";
      s.a = {v[0], v[1]};
      return "";
    case ScriptOp::Wheel:
    case ScriptOp::Scroll:
      if (!numbers(rest, v, 3) || !(std::fabs(v[2]) <= 1e5f)) return "expects a point and an amount: X Y N";
      s.a = {v[0], v[1]}, s.b = {v[2], 0};
      return "";
    case ScriptOp::Quit:
    case ScriptOp::Pause:
      return trim(rest).empty() ? "" : "takes no arguments";
    case ScriptOp::Version:
    case ScriptOp::Catalogue:
    case ScriptOp::Seed:
    case ScriptOp::Clock:
    case ScriptOp::Prefs:
    case ScriptOp::Resume:
      s.text = std::string(trim(rest));
      return s.text.empty() ? "expects a value" : "";
    case ScriptOp::Screen:
      if (!count(word(rest), s.frames) || !numbers(rest, v, 1) || s.frames < 1 || v[0] < 1) return "expects W H";
      s.a = {static_cast<float>(s.frames), v[0]};
      return "";
    case ScriptOp::Finger: {
      if (!count(word(rest), s.frames)) return "expects ID down|move|up X Y";
      s.text = std::string(word(rest));
      if (s.text != "down" && s.text != "move" && s.text != "up") return "expects ID down|move|up X Y";
      if (!numbers(rest, v, 2)) return "expects ID down|move|up X Y";
      s.a = {v[0], v[1]};
      return "";
    }
    case ScriptOp::Frame:
      if (!numbers(rest, v, 1) || !(v[0] >= 0) || v[0] > 10) return "expects the frame's delta in seconds";
      s.a = {v[0], 0};
      return "";
  }
  return "unknown command";
}

}  // namespace

bool parseInputScript(std::string_view text, std::vector<ScriptStep>& out, std::string& error) {
  out.clear();
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string_view rest = trim(line);
    if (rest.empty()) continue;
    std::string_view verb = word(rest);
    ScriptStep step;
    step.line = lineNo;
    const Verb* found = nullptr;
    for (const Verb& v : kVerbs)
      if (verb == v.name) found = &v;
    if (!found) {
      error = "line " + std::to_string(lineNo) + ": unknown command '" + std::string(verb) + "'";
      return false;
    }
    step.op = found->op;
    if (std::string why = parseArgs(step, rest); !why.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + found->name + " " + why;
      return false;
    }
    out.push_back(std::move(step));
  }
  return true;
}

bool loadInputScript(const std::filesystem::path& file, std::vector<ScriptStep>& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read '" + file.string() + "'";
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  if (!parseInputScript(all.str(), out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- running

ScriptRunner::State ScriptRunner::beginFrame(ScriptHands& hands) {
  while (state_ == State::Running && next_ < steps_.size()) {
    if (!run(steps_[next_], hands)) return state_;
    ++next_;
    phase_ = 0;
    waited_ = 0;
  }
  if (state_ == State::Running) state_ = State::Done;
  return state_;
}

bool ScriptRunner::fail(const ScriptStep& s, const std::string& why) {
  error_ = "input script line " + std::to_string(s.line) + ": " + why;
  state_ = State::Failed;
  return false;
}

bool ScriptRunner::run(const ScriptStep& s, ScriptHands& hands) {
  const eng::Vec2 screen = hands.screenSize();
  auto at = [&](eng::Vec2 ref) { return screenPointFromReference(ref, screen); };
  switch (s.op) {
    case ScriptOp::Wait:
      if (waited_ >= s.frames) return true;
      ++waited_;
      return false;
    case ScriptOp::Down: hands.pointer(PointerKind::Down, at(s.a)); return true;
    case ScriptOp::Move: hands.pointer(PointerKind::Move, at(s.a)); return true;
    case ScriptOp::Up: hands.pointer(PointerKind::Up, at(s.a)); return true;
    case ScriptOp::Tap:
      if (phase_++ == 0) {
        hands.pointer(PointerKind::Down, at(s.a));
        return false;
      }
      hands.pointer(PointerKind::Up, at(s.a));
      return true;
    case ScriptOp::Drag: {
      int p = phase_++;
      if (p == 0) hands.pointer(PointerKind::Down, at(s.a));
      else if (p <= s.frames) hands.pointer(PointerKind::Move, at(eng::lerp(s.a, s.b, static_cast<float>(p) / s.frames)));
      else if (p == s.frames + 2) {
        hands.pointer(PointerKind::Up, at(s.b));
        return true;
      }
      return false;
    }
    case ScriptOp::Click:
      if (phase_++ == 0) {
        std::optional<eng::Vec2> c = hands.buttonCentre(s.text);
        if (!c) return fail(s, "no button '" + s.text + "' is shown");
        clickAt_ = *c;
        hands.pointer(PointerKind::Down, clickAt_);
        return false;
      }
      hands.pointer(PointerKind::Up, clickAt_);
      return true;
    case ScriptOp::Until:
      if (hands.shown(s.text)) return true;
      if (waited_ >= s.frames) return fail(s, "'" + s.text + "' was not shown within " + std::to_string(s.frames) + " frames");
      ++waited_;
      return false;
    case ScriptOp::Background:
      if (phase_++ == 0) {
        hands.background(s.frames);
        return false;  // the frames in the background do not count as the script's
      }
      return true;
    case ScriptOp::Key:
      if (!hands.key(s.text)) return fail(s, "no key is called '" + s.text + "'");
      return ++phase_ >= s.frames;
    case ScriptOp::Pad:
      if (!hands.pad(s.text)) return fail(s, "the gamepad cannot '" + s.text + "' (pad connect first; buttons as SDL names them)");
      return true;
    case ScriptOp::Stick: hands.padStick(s.a); return true;
    case ScriptOp::Wheel: hands.wheel(at(s.a), s.b.x); return true;
    case ScriptOp::Scroll: hands.scroll(s.a, s.b.x); return true;
    case ScriptOp::Version:
    case ScriptOp::Catalogue:
    case ScriptOp::Seed:
    case ScriptOp::Clock:
    case ScriptOp::Prefs: return true;  // read before the run starts
    case ScriptOp::Screen: hands.screenTo(static_cast<int>(s.a.x), static_cast<int>(s.a.y)); return true;
    case ScriptOp::Finger: {
      const PointerKind kind = s.text == "down" ? PointerKind::Down : s.text == "move" ? PointerKind::Move : PointerKind::Up;
      hands.finger(s.frames, kind, s.a);
      return true;
    }
    case ScriptOp::Pause: hands.pauseRun(); return true;
    case ScriptOp::Resume: {
      int64_t micros = 0;
      std::from_chars(s.text.data(), s.text.data() + s.text.size(), micros);
      hands.resumeRun(micros);
      return true;
    }
    case ScriptOp::Frame:
      if (phase_++ == 0) {
        hands.frameDelta(s.a.x);
        return false;
      }
      return true;
    case ScriptOp::Resize: hands.resize(static_cast<int>(s.a.x), static_cast<int>(s.a.y)); return true;
    case ScriptOp::Screenshot: hands.requestScreenshot(s.text); return true;
    case ScriptOp::Quit:
      hands.requestQuit();
      next_ = steps_.size();  // nothing after quit runs
      return false;
  }
  return true;
}

}  // namespace frontend
