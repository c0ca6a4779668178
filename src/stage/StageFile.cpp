// StageFile: the stage document format. Field tables are spelled out twice on purpose, once for
// reading and once for writing, each in the record's order, so a reader can check them by eye.
#include "stage/StageFile.h"

#include <string>
#include <vector>

#include "platform/formats/JsonReader.h"
#include "platform/formats/JsonWriter.h"

namespace StageFile {

using eng::JsonValue;
using eng::JsonWriter;

namespace {

// ---- reading ----

ColorType readColor(JsonValue v) { return static_cast<ColorType>(v.asInt32()); }

// Nested records start from their defaults and take the keys they have.
eng::Vec3 readVec3(JsonValue v) {
  // The result is built from scratch, not merged into the old field: for a spawnPos of {"x": 2}
  // the caller's assignment also replaces the old y and z, with the values of a default Vec3.
  eng::Vec3 out{};
  v.forEachMember([&](std::string_view k, JsonValue m) {
    if (k == "x") out.x = m.asFloat();
    else if (k == "y") out.y = m.asFloat();
    else if (k == "z") out.z = m.asFloat();
  });
  return out;
}

// The kind is cast without a range check, so a number outside the known kinds survives reading;
// StageLoader builds such a piece from its box template.
objectStruct readObject(JsonValue v) {
  objectStruct o{};
  v.forEachMember([&](std::string_view k, JsonValue m) {
    if (k == "thisType") o.thisType = static_cast<objType>(m.asInt32());
    else if (k == "objPos") o.objPos = readVec3(m);
    else if (k == "objRotate") o.objRotate = readVec3(m);
    else if (k == "objScale") o.objScale = readVec3(m);
  });
  return o;
}

// Serves both boxStructList and triangleStructList, so a change to the keys here affects both
// lists, and writeBox must follow.
boxStruct readBox(JsonValue v) {
  boxStruct b{};
  v.forEachMember([&](std::string_view k, JsonValue m) {
    if (k == "thisColor") b.thisColor = readColor(m);
    else if (k == "sizeX") b.sizeX = m.asFloat();
    else if (k == "isNonColorBox") b.isNonColorBox = m.asBool();
  });
  return b;
}

keyStruct readKey(JsonValue v) {
  keyStruct k{};
  v.forEachMember([&](std::string_view name, JsonValue m) {
    if (name == "thisColor") k.thisColor = readColor(m);
    else if (name == "pairPrisonIndex") k.pairPrisonIndex = m.asInt32();
  });
  return k;
}

// A present list replaces the whole field.
template <class T, class ReadOne>
void readList(JsonValue v, std::vector<T>& out, size_t limit, ReadOne readOne) {
  // The count is tested before anything is reserved or read, so an oversized list costs no
  // allocation here. The limit itself is allowed: with kMaxBalls, 64 entries pass and 65 throw.
  const size_t size = v.arraySize();
  if (size > limit)
    throw eng::JsonError("holds " + std::to_string(size) + " entries, more than the " + std::to_string(limit) +
                         " a stage may have");
  // Entries collect in a separate vector, so an entry that throws halfway leaves the old list
  // whole. Fields read before this one keep their new values.
  std::vector<T> fresh;
  fresh.reserve(size);
  v.forEachElement([&](JsonValue e) { fresh.push_back(readOne(e)); });
  out = std::move(fresh);
}

// Fields are assigned as their keys come, with no checks between them: ballCount is not compared
// with ballTypeList, nor the typed lists with objStructList. The typed lists belong to the pieces
// by order, the second star in objStructList taking the second starColorList entry.
void readStage(JsonValue root, StageInfo& s) {
  root.forEachMember([&](std::string_view k, JsonValue m) {
    if (k == "stageID") s.stageID = m.asInt32();
    else if (k == "spawnPos") s.spawnPos = readVec3(m);
    else if (k == "ballCount") s.ballCount = m.asInt32();
    else if (k == "ballTypeList") readList(m, s.ballTypeList, kMaxBalls, readColor);
    else if (k == "objStructList") readList(m, s.objStructList, kMaxPieces, readObject);
    else if (k == "starColorList") readList(m, s.starColorList, kMaxPieces, readColor);
    else if (k == "boxStructList") readList(m, s.boxStructList, kMaxPieces, readBox);
    else if (k == "triangleStructList") readList(m, s.triangleStructList, kMaxPieces, readBox);
    else if (k == "prisonIndexList") readList(m, s.prisonIndexList, kMaxPieces, [](JsonValue e) { return e.asInt32(); });
    else if (k == "keyStructList") readList(m, s.keyStructList, kMaxPieces, readKey);
    else if (k == "hintDirList") readList(m, s.hintDirList, kMaxHints, readVec3);
  });
}

// ---- writing ----

void writeInt(JsonWriter& w, std::string_view key, int32_t v) {
  w.key(key);
  w.integer(v);
}

// Writes a bare value without a key, so it fits both after w.key() in a record and as an element
// of a colour list.
void writeColor(JsonWriter& w, ColorType c) { w.integer(static_cast<int32_t>(c)); }

void writeVec3(JsonWriter& w, const eng::Vec3& v) {
  w.beginObject();
  w.key("x");
  w.number(v.x);
  w.key("y");
  w.number(v.y);
  w.key("z");
  w.number(v.z);
  w.endObject();
}

void writeObject(JsonWriter& w, const objectStruct& o) {
  w.beginObject();
  writeInt(w, "thisType", static_cast<int32_t>(o.thisType));
  w.key("objPos");
  writeVec3(w, o.objPos);
  w.key("objRotate");
  writeVec3(w, o.objRotate);
  w.key("objScale");
  writeVec3(w, o.objScale);
  w.endObject();
}

void writeBox(JsonWriter& w, const boxStruct& b) {
  w.beginObject();
  w.key("thisColor");
  writeColor(w, b.thisColor);
  w.key("sizeX");
  w.number(b.sizeX);
  w.key("isNonColorBox");
  w.boolean(b.isNonColorBox);
  w.endObject();
}

void writeKey(JsonWriter& w, const keyStruct& k) {
  w.beginObject();
  w.key("thisColor");
  writeColor(w, k.thisColor);
  writeInt(w, "pairPrisonIndex", k.pairPrisonIndex);
  w.endObject();
}

// writeOne must emit exactly one JSON value per item. The key is written for an empty list too: on
// reading, [] clears the field, while a missing key would leave the target's old entries in place.
template <class T, class WriteOne>
void writeList(JsonWriter& w, std::string_view key, const std::vector<T>& list, WriteOne writeOne) {
  w.key(key);
  w.beginArray();
  for (const T& item : list) writeOne(w, item);
  w.endArray();
}

}  // namespace

// The size, syntax and root checks all come before readStage, so a document refused by them leaves
// info untouched. Exactly 262144 bytes still pass.
void Read(std::string_view text, StageInfo& info, eng::JsonReader& reader) {
  if (text.size() > kMaxDocumentBytes)
    throw eng::JsonError("the document has " + std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(kMaxDocumentBytes) + " a stage may have");
  JsonValue root = reader.parse(text);
  if (!root.isObject()) throw eng::JsonError("a stage document must be a JSON object");
  readStage(root, info);
}

void Read(std::string_view text, StageInfo& info) {
  // One parser per thread lets repeated reads reuse it without a lock. readStage copies its values
  // into info, so the record does not depend on this reader afterwards.
  thread_local eng::JsonReader reader;
  Read(text, info, reader);
}

// Each key must match its spelling in readStage and the nested readers. A mismatch raises no
// error: reading skips the unknown key and the field silently keeps its earlier value.
std::string Write(const StageInfo& s) {
  JsonWriter w;
  w.beginObject();
  writeInt(w, "stageID", s.stageID);
  w.key("spawnPos");
  writeVec3(w, s.spawnPos);
  writeInt(w, "ballCount", s.ballCount);
  writeList(w, "ballTypeList", s.ballTypeList, writeColor);
  writeList(w, "objStructList", s.objStructList, writeObject);
  writeList(w, "starColorList", s.starColorList, writeColor);
  writeList(w, "boxStructList", s.boxStructList, writeBox);
  writeList(w, "triangleStructList", s.triangleStructList, writeBox);
  writeList(w, "prisonIndexList", s.prisonIndexList, [](JsonWriter& jw, int32_t v) { jw.integer(v); });
  writeList(w, "keyStructList", s.keyStructList, writeKey);
  writeList(w, "hintDirList", s.hintDirList, writeVec3);
  w.endObject();
  return w.take();
}

}  // namespace StageFile
