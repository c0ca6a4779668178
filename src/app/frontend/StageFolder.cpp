/*
 * Lists a folder's .json names, sorts them with stageNameBefore and appends to the caller's vector
 * the text of each document that parses. Listing comes first and in full, because the directory
 * gives names in no set order and the caps on count and size must cut the sorted tail. A bad
 * document is logged and passed over, while a listing failure, too many names or an empty result
 * fails the whole load.
 */
#include "app/frontend/StageFolder.h"

#include <algorithm>
#include <filesystem>

#include "core/StageInfo.h"
#include "platform/device/AtomicFile.h"
#include "platform/engine/Log.h"
#include "stage/StageFile.h"

namespace frontend {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Compares two runs of digits by value: leading zeros aside, a longer run is the larger number.
int compareNumbers(const std::string& a, size_t& i, const std::string& b, size_t& k) {
  while (i < a.size() && a[i] == '0') ++i;
  while (k < b.size() && b[k] == '0') ++k;
  size_t ei = i, ek = k;
  while (ei < a.size() && isDigit(a[ei])) ++ei;
  while (ek < b.size() && isDigit(b[ek])) ++ek;
  // Compared as text, so a long run cannot overflow an integer. For 007 and 12 the zeros are
  // skipped, leaving runs of 1 and 2 digits, so the first is smaller.
  int order = ei - i == ek - k ? a.compare(i, ei - i, b, k, ek - k) : (ei - i < ek - k ? -1 : 1);
  i = ei, k = ek;
  return order;
}

// Why the document cannot be a stage, or empty when it reads.
std::string problemOf(const std::filesystem::path& file, std::string& text) {
  std::string why;
  // The text stays with the caller, so a document that passes is not read a second time.
  if (eng::fs::readFile(file, text, why, StageFile::kMaxDocumentBytes) != eng::fs::ReadStatus::Ok) return why;
  try {
    // Parsed only to see whether it throws; the result is dropped.
    StageInfo probe;
    StageFile::Read(text, probe);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace

bool stageNameBefore(const std::string& a, const std::string& b) {
  size_t i = 0, k = 0;
  while (i < a.size() && k < b.size()) {
    if (isDigit(a[i]) && isDigit(b[k])) {
      if (int order = compareNumbers(a, i, b, k); order != 0) return order < 0;
      continue;
    }
    // Compared as unsigned bytes, so the order does not depend on whether char is signed.
    if (a[i] != b[k]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[k]);
    ++i, ++k;
  }
  if ((i < a.size()) != (k < b.size())) return k < b.size();
  return a < b;  // equal up to leading zeros: stage01 and stage1 still get one fixed order
}

bool loadStageFolder(const std::string& dir, std::vector<std::string>& out, std::string& error) {
  std::error_code ec;
  std::vector<std::string> names;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    // Tested only when one more document turns up, so a folder holding exactly the limit still
    // loads.
    if (names.size() == kMaxFolderEntries) {
      error = "the stage folder '" + dir + "' holds more than " + std::to_string(kMaxFolderEntries) +
              " documents; a catalogue is far smaller";
      return false;
    }
    names.push_back(it->path().filename().string());
  }
  // Covers both a failed open and a failure midway; a partial list is not used.
  if (ec) {
    error = "cannot read the stage folder '" + dir + "': " + ec.message();
    return false;
  }
  std::sort(names.begin(), names.end(), stageNameBefore);
  size_t bytes = 0;
  for (const std::string& name : names) {
    const std::filesystem::path file = std::filesystem::path(dir) / name;
    // The size is tested before a document is added, so the last one taken may carry the total
    // past the limit.
    if (out.size() == kMaxFolderStages || bytes >= kMaxFolderBytes) {
      eng::log::error("stage folder: ", names.size() - static_cast<size_t>(&name - names.data()),
                      " documents from '", file.string(), "' on left out: a catalogue holds at most ", kMaxFolderStages,
                      " stages and ", kMaxFolderBytes >> 20, " MiB");
      break;
    }
    // Judged by what the name leads to, before any open: a FIFO would wait for its writer.
    if (std::filesystem::status(file, ec).type() != std::filesystem::file_type::regular) {
      eng::log::error("stage folder: skipping '", file.string(), "': not a plain file");
      continue;
    }
    std::string text;
    if (std::string problem = problemOf(file, text); !problem.empty()) {
      eng::log::error("stage folder: skipping '", file.string(), "': ", problem);
      continue;
    }
    bytes += text.size();
    out.push_back(std::move(text));
  }
  if (out.empty()) {
    error = "no readable stage documents (*.json) in '" + dir + "'";
    return false;
  }
  return true;
}

}  // namespace frontend
