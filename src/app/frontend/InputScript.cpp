/*
 * Turns a text script into a list of steps and plays them through ScriptHands, one game frame at a
 * time. parseInputScript (text in memory) and loadInputScript (a file or pipe) both feed a
 * ScriptReader line by line; it looks up the verb and has parseArgs check the operands and store
 * them in the step's general fields a, b, frames and text, whose meaning depends on the op.
 * ScriptRunner repeats hardly any of those checks, so its steps need to have come through the
 * reader. beginFrame is meant to be called once a frame: it runs steps until one needs another
 * frame, with phase_ and waited_ holding that step's progress.
 */
#include "app/frontend/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/formats/FloatChars.h"

namespace frontend {

// Reference points count y downwards from the top edge, screen points upwards from the bottom, so
// y is flipped as well as scaled: reference y 0 becomes screen.y, and kReferenceScreen.y becomes
// 0. The two axes scale independently, so a screen of another shape stretches the script's points
// with it.
eng::Vec2 screenPointFromReference(eng::Vec2 reference, eng::Vec2 screen) {
  return {reference.x * screen.x / kReferenceScreen.x, screen.y - reference.y * screen.y / kReferenceScreen.y};
}

namespace {

// Carriage returns go too, so a script saved with CRLF line ends reads the same as one with plain
// newlines.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the next word of s.
std::string_view word(std::string_view& s) {
  // Advances the caller's view: from "tap 10 20" it returns "tap" and leaves "10 20". When nothing
  // is left it returns an empty word, which callers use to notice a missing argument.
  s = trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view w = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
  return w;
}

// Only finite numbers: nan or inf would reach an int conversion or a finger's position.
bool number(std::string_view w, float& out) { return eng::parseFloat(w, out) && std::isfinite(out); }

// The whole word must be digits: "12x" stops short of the end and fails, "-1" parses but fails the
// range test. out may already be overwritten when this returns false, so use it only after true.
bool count(std::string_view w, int& out, int most = kMaxScriptFrames) {
  if (w.empty()) return false;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc{} && p == w.data() + w.size() && out >= 0 && out <= most;
}

// A whole number held by a float, checked for range before it is converted.
bool wholeIn(float v, float lo, float hi, int& out) {
  // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused as
  // well; converting an out-of-range float to int would be undefined.
  if (!(v >= lo && v <= hi) || v != std::floor(v)) return false;
  out = static_cast<int>(v);
  return true;
}

// Reads exactly n numbers from rest into v; nothing may follow.
bool numbers(std::string_view rest, float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!number(word(rest), v[i])) return false;
  return trim(rest).empty();
}

// The type sets the range: a value too big for Int is refused through ec, and an unsigned Int
// refuses a minus sign.
template <class Int>
bool wholeNumber(std::string_view w, Int& out) {
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return !w.empty() && ec == std::errc{} && p == w.data() + w.size();
}

// One row per command word, matched exactly and case-sensitively. A new op needs a row here, a
// case in parseArgs and a case in ScriptRunner::run; without the parseArgs case its lines are
// refused as unknown.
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
  // Five is what drag needs, the longest list of numbers here; a longer one has to enlarge this.
  float v[5];
  switch (s.op) {
    case ScriptOp::Wait:
    case ScriptOp::Background:
      // The order matters: word() takes the count off rest first, and what remains must then be
      // blank. The same pattern refuses trailing words in the cases below.
      if (!count(word(rest), s.frames) || !trim(rest).empty())
        return "expects one frame count, 0 to " + std::to_string(kMaxScriptFrames) + ": N";
      return "";
    case ScriptOp::Down:
    case ScriptOp::Move:
    case ScriptOp::Up:
    case ScriptOp::Tap:
      if (!numbers(rest, v, 2)) return "expects a point in reference pixels: X Y";
      s.a = {v[0], v[1]};
      return "";
    case ScriptOp::Drag:
      // At least one frame, because run() divides by this count to place the moves.
      if (!numbers(rest, v, 5) || !wholeIn(v[4], 1, kMaxScriptFrames, s.frames))
        return "expects X1 Y1 X2 Y2 FRAMES (FRAMES a whole number, 1 to " + std::to_string(kMaxScriptFrames) + ")";
      s.a = {v[0], v[1]}, s.b = {v[2], v[3]};
      return "";
    case ScriptOp::Resize: {
      int w = 0, h = 0;
      if (!numbers(rest, v, 2) || !wholeIn(v[0], 64, kMaxScreenSide, w) || !wholeIn(v[1], 64, kMaxScreenSide, h))
        return "expects a window size in whole pixels, 64 to " + std::to_string(kMaxScreenSide) + ": W H";
      s.a = {static_cast<float>(w), static_cast<float>(h)};
      return "";
    }
    case ScriptOp::Click:
    case ScriptOp::Screenshot:
      // The rest of the line is taken whole, so button and file names may contain spaces.
      s.text = std::string(trim(rest));
      return s.text.empty() ? (s.op == ScriptOp::Click ? "expects a button name" : "expects a file name") : "";
    case ScriptOp::Until: {
      s.text = std::string(word(rest));
      // The limit when the line gives none: "until NAME" fails if the object has still not
      // appeared after 600 frames of waiting.
      s.frames = 600;
      if (s.text.empty()) return "expects an object name: until NAME [FRAMES]";
      if (!trim(rest).empty() && (!count(word(rest), s.frames) || !trim(rest).empty()))
        return "expects at most one frame count (0 to " + std::to_string(kMaxScriptFrames) + ") after the name";
      return "";
    }
    case ScriptOp::Key:
      s.text = std::string(word(rest));
      s.frames = 1;
      if (s.text.empty()) return "expects a key name: key NAME [COUNT]";
      if (!trim(rest).empty() && (!count(word(rest), s.frames, kMaxKeyPresses) || s.frames < 1 || !trim(rest).empty()))
        return "expects at most one press count (1 to " + std::to_string(kMaxKeyPresses) + ") after the name";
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
      // The amount travels in b.x. The point is in reference pixels for wheel but in screen points
      // for scroll, a difference that run() applies.
      if (!numbers(rest, v, 3) || !(std::fabs(v[2]) <= 1e5f)) return "expects a point and an amount: X Y N";
      s.a = {v[0], v[1]}, s.b = {v[2], 0};
      return "";
    case ScriptOp::Quit:
    case ScriptOp::Pause:
      return trim(rest).empty() ? "" : "takes no arguments";
    case ScriptOp::Version:
    case ScriptOp::Catalogue:
    case ScriptOp::Prefs:
      s.text = std::string(trim(rest));
      return s.text.empty() ? "expects a value" : "";
    case ScriptOp::Seed: {
      uint64_t seed = 0;
      // Seed, clock and resume values stay as text, since a 64-bit number fits neither the int nor
      // the float fields exactly; parsing here only proves that it can be read later.
      s.text = std::string(trim(rest));
      return wholeNumber(s.text, seed) ? "" : "expects a whole number";
    }
    case ScriptOp::Clock: {
      int64_t micros = 0, offset = 0;
      s.text = std::string(trim(rest));
      // A second view is consumed word by word, so s.text keeps both numbers for whoever reads the
      // step.
      std::string_view r = s.text;
      if (!wholeNumber(word(r), micros) || !wholeNumber(word(r), offset) || !trim(r).empty() ||
          offset < -kMaxUtcOffsetSeconds || offset > kMaxUtcOffsetSeconds)
        return "expects MICROS OFFSET (the UTC offset in seconds, at most 18 hours either way)";
      return "";
    }
    case ScriptOp::Resume: {
      int64_t micros = 0;
      s.text = std::string(trim(rest));
      return wholeNumber(s.text, micros) && micros >= 0 ? "" : "expects the microseconds away, a whole number";
    }
    case ScriptOp::Screen: {
      int w = 0, h = 0;
      // count() enforces the upper bound and sets w and h before the lower bound is compared; the
      // short circuit keeps a failed parse from reaching those comparisons.
      if (!count(word(rest), w, kMaxScreenSide) || !count(word(rest), h, kMaxScreenSide) || w < kMinScreenSide ||
          h < kMinScreenSide || !trim(rest).empty())
        return "expects a screen size in whole pixels, " + std::to_string(kMinScreenSide) + " to " +
               std::to_string(kMaxScreenSide) + ": W H";
      s.a = {static_cast<float>(w), static_cast<float>(h)};
      return "";
    }
    case ScriptOp::Finger: {
      // A finger may wander off the window while held, never far beyond any screen.
      constexpr float kReach = 4.0f * kMaxScreenSide;
      // The finger's id is kept in frames; 1 << 20 allows ids up to 1048576.
      if (!count(word(rest), s.frames, 1 << 20)) return "expects ID down|move|up X Y";
      s.text = std::string(word(rest));
      // Checked here because run() treats a word other than "down" and "move" as "up".
      if (s.text != "down" && s.text != "move" && s.text != "up") return "expects ID down|move|up X Y";
      if (!numbers(rest, v, 2) || std::fabs(v[0]) > kReach || std::fabs(v[1]) > kReach)
        return "expects ID down|move|up X Y (finite, within the screen's reach)";
      s.a = {v[0], v[1]};
      return "";
    }
    case ScriptOp::Frame:
      // Zero is a valid delta and ten seconds the most; the value is kept in a.x.
      if (!numbers(rest, v, 1) || !(v[0] >= 0) || v[0] > 10) return "expects the frame's delta in seconds";
      s.a = {v[0], 0};
      return "";
  }
  return "unknown command";
}

}  // namespace

// Makes a piece of input printable for an error message. Quotes and backslashes are escaped and
// bytes outside printable ASCII become hex: a tab (9) prints as \x09, byte 0xC3 as \xc3. The limit
// of 60 counts input bytes, so the escaped text can be up to four times as long.
std::string quoteLine(std::string_view line) {
  constexpr size_t kShown = 60;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  for (size_t i = 0; i < line.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '\\' || c == '\'') (out += '\\') += static_cast<char>(c);
    else if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
    else (out += "\\x") += {kHex[c >> 4], kHex[c & 15]};
  }
  out += '\'';
  if (line.size() > kShown) out += "...";
  return out;
}

namespace {

// The larger bound needs "prefs " at the very start: an indented prefs line gets the ordinary one.
// While a line is still arriving, the answer can grow once its first six bytes are in.
size_t lineLimit(std::string_view start) {
  return start.substr(0, 6) == "prefs " ? kMaxPrefsLineBytes : kMaxScriptLineBytes;
}

}  // namespace

// Appends at most one step. Blank and comment lines succeed without adding one but still count, so
// error messages give the line number an editor shows. On failure error is set and out keeps the
// steps read before.
bool ScriptReader::line(std::string_view line, std::vector<ScriptStep>& out, std::string& error) {
  ++lineNo_;
  // Measured on the raw line, so a comment or trailing blanks count towards the bound too.
  if (line.size() > lineLimit(line)) {
    error = "line " + std::to_string(lineNo_) + " is longer than " + std::to_string(lineLimit(line)) +
            " bytes: " + quoteLine(line);
    return false;
  }
  // A '#' starts a comment wherever it stands, even inside an argument, so a name or value cannot
  // contain one.
  if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::string_view rest = trim(line);
  if (rest.empty()) return true;
  const std::string_view whole = rest;
  std::string_view verb = word(rest);
  ScriptStep step;
  step.line = lineNo_;
  const Verb* found = nullptr;
  for (const Verb& v : kVerbs)
    if (verb == v.name) found = &v;
  if (!found) {
    error = "line " + std::to_string(lineNo_) + ": unknown command " + quoteLine(verb);
    return false;
  }
  step.op = found->op;
  if (std::string why = parseArgs(step, rest); !why.empty()) {
    error = "line " + std::to_string(lineNo_) + ": " + found->name + " " + why + ", not " + quoteLine(whole);
    return false;
  }
  if (out.size() >= kMaxScriptSteps) {
    error = "more than " + std::to_string(kMaxScriptSteps) + " steps";
    return false;
  }
  out.push_back(std::move(step));
  return true;
}

// Stops at the first bad line and returns false, with the steps before it still in out. A final
// newline does not produce an extra empty line.
bool parseInputScript(std::string_view text, std::vector<ScriptStep>& out, std::string& error) {
  out.clear();
  if (text.size() > kMaxScriptBytes) {
    error = "larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    return false;
  }
  ScriptReader reader;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!reader.line(line, out, error)) return false;
  }
  return true;
}

// Streamed a block at a time: the file is never held whole, a line only up to its bound.
bool loadInputScript(const std::filesystem::path& file, std::vector<ScriptStep>& out, std::string& error) {
  out.clear();
  // O_CLOEXEC keeps the descriptor from leaking into a program started meanwhile.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    error = "cannot read '" + file.string() + "'" + (fd >= 0 ? " (a folder)" : std::string(" (") + std::strerror(errno) + ")");
    if (fd >= 0) ::close(fd);
    return false;
  }
  // A plain file says its size up front; a pipe is counted as it is read.
  if (S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) > kMaxScriptBytes) {
    error = file.string() + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes; a script or recording is never this long";
    ::close(fd);
    return false;
  }
  ScriptReader reader;
  std::string pending;  // the line read so far
  bool ok = true, overLong = false;
  size_t total = 0;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data came; that is no error, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read '" + file.string() + "' (" + std::strerror(errno) + ")";
      ok = false;
      break;
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
    // Also catches a regular file that has grown since its size was checked.
    if (total > kMaxScriptBytes) {
      error = "larger than " + std::to_string(kMaxScriptBytes) + " bytes; a script or recording is never this long";
      ok = false;
      break;
    }
    std::string_view chunk(buf, static_cast<size_t>(n));
    while (ok && !chunk.empty()) {
      const size_t nl = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, nl);
      // Past its bound a line is kept only as far as the error quotes it. Twice: once the verb
      // is in, a prefs line's bound is the larger one.
      std::string_view rest = piece;
      for (int pass = 0; pass < 2 && !rest.empty(); ++pass) {
        // Room up to one byte past the bound, so that a full line and one too long can be told
        // apart. An ordinary line has no room left on the second pass; a prefs line, now
        // recognised, gets the rest of its larger allowance.
        const size_t room = lineLimit(pending) + 1 - std::min(pending.size(), lineLimit(pending) + 1);
        pending.append(rest.substr(0, room));
        rest.remove_prefix(std::min(rest.size(), room));
      }
      overLong = !rest.empty() || pending.size() > lineLimit(pending);
      if (overLong) {
        // pending is now over its bound, so the reader refuses it and writes the message with the
        // line number and quote; ok becomes false and both loops end.
        ok = reader.line(pending, out, error);
        break;
      }
      // The line goes on in the next block; pending keeps its beginning.
      if (nl == std::string_view::npos) break;
      ok = reader.line(pending, out, error);
      pending.clear();
      chunk.remove_prefix(nl + 1);
    }
    if (!ok) break;
  }
  // The last line may lack a newline and is still waiting here.
  if (ok && !pending.empty()) ok = reader.line(pending, out, error);
  ::close(fd);
  if (!ok) error = file.string() + ": " + error;
  return ok;
}

// ---------------------------------------------------------------- running

ScriptRunner::State ScriptRunner::beginFrame(ScriptHands& hands) {
  // A step that returns true is finished and the next one runs in the same frame; false ends the
  // frame. With "down", "wait 1", "up", the first call presses and starts waiting, the second
  // releases. Progress is cleared between steps, and a failed or finished state is left as it is
  // on later calls.
  while (state_ == State::Running && next_ < steps_.size()) {
    if (!run(steps_[next_], hands)) return state_;
    ++next_;
    phase_ = 0;
    waited_ = 0;
  }
  if (state_ == State::Running) state_ = State::Done;
  return state_;
}

// Returns false so that run() can end with "return fail(...)"; the changed state then stops
// beginFrame for good.
bool ScriptRunner::fail(const ScriptStep& s, const std::string& why) {
  error_ = "input script line " + std::to_string(s.line) + ": " + why;
  state_ = State::Failed;
  return false;
}

bool ScriptRunner::run(const ScriptStep& s, ScriptHands& hands) {
  // Asked again on each call, so a drag in progress also follows a screen that changes size.
  const eng::Vec2 screen = hands.screenSize();
  auto at = [&](eng::Vec2 ref) { return screenPointFromReference(ref, screen); };
  switch (s.op) {
    case ScriptOp::Wait:
      // "wait 2" ends two frames and finishes at the start of the third; "wait 0" finishes at
      // once.
      if (waited_ >= s.frames) return true;
      ++waited_;
      return false;
    case ScriptOp::Down: hands.pointer(PointerKind::Down, at(s.a)); return true;
    case ScriptOp::Move: hands.pointer(PointerKind::Move, at(s.a)); return true;
    case ScriptOp::Up: hands.pointer(PointerKind::Up, at(s.a)); return true;
    case ScriptOp::Tap:
      // Press and release fall in different frames, so the game gets a tick with the finger down.
      if (phase_++ == 0) {
        hands.pointer(PointerKind::Down, at(s.a));
        return false;
      }
      hands.pointer(PointerKind::Up, at(s.a));
      return true;
    case ScriptOp::Drag: {
      // With FRAMES 2: press at a, move halfway, move to b, one frame without an event, release at
      // b. The steps after it run in the same frame as the release.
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
        // Remembered so that the release lands where the press did, even if the button has moved
        // or gone by then.
        clickAt_ = *c;
        hands.pointer(PointerKind::Down, clickAt_);
        return false;
      }
      hands.pointer(PointerKind::Up, clickAt_);
      return true;
    case ScriptOp::Until:
      if (hands.shown(s.text)) return true;
      // Tested after shown(), so a limit of 0 still gets one look.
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
      // One press a frame: with a count of 3 the steps that follow run in the frame of the third
      // press.
      return ++phase_ >= s.frames;
    case ScriptOp::Pad:
      if (!hands.pad(s.text)) return fail(s, "the gamepad cannot '" + s.text + "' (pad connect first; buttons as SDL names them)");
      return true;
    case ScriptOp::Stick: hands.padStick(s.a); return true;
    case ScriptOp::Wheel: hands.wheel(at(s.a), s.b.x); return true;
    // Passed on unscaled, as for finger below: these points are already in screen coordinates, so
    // they fit only the screen size they were written for.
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
      wholeNumber(s.text, micros);  // checked when the line was read
      hands.resumeRun(micros);
      return true;
    }
    case ScriptOp::Frame:
      // Ends the frame after setting its delta, so the events listed above a frame line reach the
      // game in that frame and those below it in the next.
      if (phase_++ == 0) {
        hands.frameDelta(s.a.x);
        return false;
      }
      return true;
    case ScriptOp::Resize: hands.resize(static_cast<int>(s.a.x), static_cast<int>(s.a.y)); return true;
    case ScriptOp::Screenshot: hands.requestScreenshot(s.text); return true;
    case ScriptOp::Quit:
      // Returning false with next_ at the end leaves the state Running for this frame; the next
      // beginFrame, if there is one, turns it to Done.
      hands.requestQuit();
      next_ = steps_.size();  // nothing after quit runs
      return false;
  }
  return true;
}

}  // namespace frontend
