// SolutionFile: written with the game's JSON writer, read with its reader.
#include "lib/SolutionFile.h"

#include "platform/formats/JsonReader.h"
#include "platform/formats/JsonWriter.h"

namespace stagetool {

// Turns the list into JSON text and back: one object per stage under "stages", each with a nested
// array of throws. The two functions share no table of keys, so a key renamed or added here must
// be matched in readSolutions, which passes over names it doesn't know without complaint. Entries
// and throws keep their list order both ways.
std::string writeSolutions(const std::vector<StoredSolution>& list) {
  eng::JsonWriter w(2);
  w.beginObject();
  w.key("stages");
  w.beginArray();
  for (const StoredSolution& s : list) {
    w.beginObject();
    w.key("file");
    w.string(s.file);
    w.key("stageID");
    w.integer(s.stageID);
    w.key("grade");
    w.integer(s.grade);
    w.key("ownBalls");
    w.integer(s.ownBalls);
    w.key("bulbs");
    w.integer(s.bulbs);
    w.key("pieces");
    w.integer(s.pieces);
    w.key("throws");
    w.beginArray();
    for (const PlannedThrow& t : s.throws) {
      w.beginObject();
      w.key("aimX");
      w.number(t.aim.x);
      w.key("aimY");
      w.number(t.aim.y);
      w.key("angle");
      w.number(t.angle);
      w.key("window");
      w.number(t.window);
      w.key("reflections");
      w.integer(t.reflections);
      // The three span fields go together or not at all. For example, a one-degree room sampled
      // every 0.05 degrees has 21 aims, and solveStage accepts 11 that hold, since 2 * 11 >= 21.
      if (t.inDenseSpan()) {
        w.key("denseAims");
        w.integer(t.denseAims);
        w.key("spanAims");
        w.integer(t.spanAims);
        w.key("spanFrom");
        w.number(t.spanFrom);
      }
      w.endObject();
    }
    w.endArray();
    w.endObject();
  }
  w.endArray();
  w.endObject();
  return w.text() + "\n";
}

// Members are matched by name, so their order within an object is free, and one that is absent
// leaves the struct's default, such as grade -1.
std::vector<StoredSolution> readSolutions(std::string_view text) {
  eng::JsonReader reader;
  std::vector<StoredSolution> out;
  reader.parse(text).forEachMember([&](std::string_view key, eng::JsonValue stages) {
    if (key != "stages") return;
    stages.forEachElement([&](eng::JsonValue entry) {
      StoredSolution s;
      entry.forEachMember([&](std::string_view k, eng::JsonValue v) {
        if (k == "file") s.file = std::string(v.asString());
        else if (k == "stageID") s.stageID = v.asInt32();
        else if (k == "grade") s.grade = v.asInt32();
        else if (k == "ownBalls") s.ownBalls = v.asInt32();
        else if (k == "bulbs") s.bulbs = v.asInt32();
        else if (k == "pieces") s.pieces = v.asInt32();
        else if (k == "throws")
          v.forEachElement([&](eng::JsonValue t) {
            // Fresh for each throw, so one written without span fields can't inherit those of the
            // throw before it.
            PlannedThrow p;
            t.forEachMember([&](std::string_view tk, eng::JsonValue tv) {
              if (tk == "aimX") p.aim.x = tv.asFloat();
              else if (tk == "aimY") p.aim.y = tv.asFloat();
              else if (tk == "angle") p.angle = tv.asFloat();
              else if (tk == "window") p.window = tv.asFloat();
              else if (tk == "reflections") p.reflections = tv.asInt32();
              else if (tk == "denseAims") p.denseAims = tv.asInt32();
              else if (tk == "spanAims") p.spanAims = tv.asInt32();
              else if (tk == "spanFrom") p.spanFrom = tv.asFloat();
            });
            // Array order is playing order: each throw was solved from the board the earlier ones
            // leave.
            s.throws.push_back(p);
          });
      });
      out.push_back(std::move(s));
    });
  });
  return out;
}

}  // namespace stagetool
