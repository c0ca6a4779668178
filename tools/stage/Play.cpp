// play: builds one stage document on the board and throws one ball per aim point through the
// finger path, then prints what happened as one JSON object.
#include <cstdio>
#include <cstdlib>

#include "app/headless/BoardGame.h"
#include "core/StageInfo.h"
#include "platform/device/AtomicFile.h"
#include "platform/formats/JsonReader.h"
#include "platform/formats/JsonWriter.h"
#include "stage/Commands.h"
#include "stage/StageFile.h"

namespace stagetool {

// Loads documents and parses aim points for the commands, and plays a list of throws on one stage.
// A stage document is looked up, read under a size limit and parsed once as a check, but its text
// is what comes back. On failure the reason goes to stderr and the result is empty, so callers
// need only return an exit code. The play command collects its aims first, throws them in order on
// a single board, and then writes the outcome and the paths as JSON.
std::optional<std::string> readDocument(const std::string& asked, bool stage) {
  // Solutions files hold all 80 stages; nothing the tool reads comes near this.
  constexpr size_t kMaxOtherBytes = size_t{16} << 20;
  // A bare name that does not exist here may resolve to an installed stage; other files are opened
  // exactly as asked.
  const std::string path = stage ? shippedOrAsGiven(asked) : asked;
  std::string doc, why;
  switch (eng::fs::readFile(path, doc, why, stage ? StageFile::kMaxDocumentBytes : kMaxOtherBytes)) {
    case eng::fs::ReadStatus::Ok: break;
    case eng::fs::ReadStatus::Missing:
      std::fprintf(stderr, "lumenshot-stage: cannot open '%s': no such file\n", path.c_str());
      return std::nullopt;
    case eng::fs::ReadStatus::TooLarge:
      std::fprintf(stderr, "lumenshot-stage: '%s' is not a readable %s: larger than %zu bytes\n", path.c_str(),
                   stage ? "stage document" : "file", stage ? StageFile::kMaxDocumentBytes : kMaxOtherBytes);
      return std::nullopt;
    case eng::fs::ReadStatus::Failed:
      std::fprintf(stderr, "lumenshot-stage: %s\n", why.c_str());
      return std::nullopt;
  }
  // Other files come back unparsed, so their caller must handle a parse error itself.
  if (!stage) return doc;
  // Only the parse matters and its result is dropped: callers read the returned text again without
  // catching errors.
  StageInfo probe;
  try {
    StageFile::Read(doc, probe);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumenshot-stage: '%s' is not a readable stage document: %s\n", path.c_str(), e.what());
    return std::nullopt;
  }
  return doc;
}

// Keeps what follows the last slash: "a/b.json" gives "b.json", and a name without a slash comes
// back whole. Stored solutions are matched to files by this name.
std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Both halves must be numbers to their last character: "1.5,-2" gives (1.5, -2), while "1,2,3"
// fails because the second half stops at its comma.
std::optional<eng::Vec2> parsePoint(const std::string& text) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
  char* end = nullptr;
  float x = std::strtof(xs.c_str(), &end);
  // The empty test is needed because strtof on empty text leaves end on the terminator, which
  // looks like a full parse.
  if (xs.empty() || *end != '\0') return std::nullopt;
  float y = std::strtof(ys.c_str(), &end);
  if (ys.empty() || *end != '\0') return std::nullopt;
  return eng::Vec2{x, y};
}

namespace {

// The depth is dropped; a point is written as [x, y].
void writePoint(eng::JsonWriter& w, const eng::Vec3& p) {
  w.beginArray();
  w.number(p.x);
  w.number(p.y);
  w.endArray();
}

}  // namespace

int play(const std::vector<std::string>& args) {
  std::string file;
  std::vector<eng::Vec2> aims;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--aim") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "lumenshot-stage play: --aim needs X,Y\n");
        return kExitUsage;
      }
      auto p = parsePoint(args[++i]);
      if (!p) {
        std::fprintf(stderr, "lumenshot-stage play: bad aim point '%s' (expected X,Y)\n", args[i].c_str());
        return kExitUsage;
      }
      aims.push_back(*p);
    } else if (file.empty()) {
      file = args[i];
    } else {
      std::fprintf(stderr, "lumenshot-stage play: unexpected argument '%s'\n", args[i].c_str());
      return kExitUsage;
    }
  }
  if (file.empty() || aims.empty()) {
    std::fprintf(stderr, "usage: lumenshot-stage play FILE --aim X,Y [--aim X,Y ...]\n");
    return kExitUsage;
  }
  auto doc = readDocument(file);
  if (!doc) return kExitUsage;

  headless::BoardGame game({*doc});
  game.startStage(0);
  std::vector<std::vector<eng::Vec3>> paths;
  for (eng::Vec2 aim : aims) {
    // Aims left over once the stage is decided are not thrown, so there can be fewer paths than
    // aims.
    if (game.outcome().cleared || game.outcome().failed) break;
    paths.push_back(game.throwAt(aim));
  }
  headless::BoardOutcome out = game.outcome();

  eng::JsonWriter w(2);
  w.beginObject();
  w.key("result");
  w.string(out.cleared ? "clear" : (out.failed ? "fail" : "open"));
  w.key("grade");
  // The grade is null unless the stage was cleared.
  if (out.cleared) w.integer(out.grade); else w.null();
  w.key("balls_left");
  w.integer(game.ballsLeft());
  w.key("bulbs_lit");
  w.integer(game.bulbsLit());
  w.key("bulbs_total");
  w.integer(game.bulbsTotal());
  w.key("paths");
  w.beginArray();
  for (const auto& path : paths) {
    w.beginArray();
    for (const auto& p : path) writePoint(w, p);
    w.endArray();
  }
  w.endArray();
  w.endObject();
  std::printf("%s\n", w.text().c_str());
  // A failed or still open stage also exits with success; the result field tells them apart.
  return kExitOk;
}

}  // namespace stagetool
