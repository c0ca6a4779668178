// The --stages folder: names with numbers in play order, unreadable documents left out by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/frontend/StageFolder.h"
#include "platform/engine/Log.h"
#include "stage/StageFile.h"

namespace {

namespace fs = std::filesystem;

// Digit runs compare by value, so 9 comes before 10 and 2 before 100, where plain text order would
// put stage10 before stage2. Equal values still need a fixed order: stage002 and stage2 both count
// as 2, and the one with leading zeros goes first.
TEST(StageFolder, NamesWithNumbersSortByTheirValue) {
  std::vector<std::string> names = {"stage10.json", "stage2.json", "stage1.json", "b.json",     "stage002.json",
                                    "stage0.json",  "a10.json",    "a9.json",     "stage.json", "stage100.json"};
  std::sort(names.begin(), names.end(), frontend::stageNameBefore);
  EXPECT_EQ(names, (std::vector<std::string>{"a9.json", "a10.json", "b.json", "stage.json", "stage0.json", "stage1.json",
                                             "stage002.json", "stage2.json", "stage10.json", "stage100.json"}));
}

TEST(StageFolder, UnreadableDocumentsAreSkippedByNameAndTheRestKeepTheirOrder) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("lumen-stagefolder-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "stage4.json");  // a folder that only looks like a document
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before the folder is loaded.
  auto put = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  put("stage10.json", "{\"stageID\": 10}");
  put("stage2.json", "{\"stageID\": 2}");
  put("stage3.json", "");
  put("stage5.json", "{\"stageID\": ");
  // The zeros alone fill the size limit, so the brackets and key around them push the document
  // over it.
  put("stage6.json", "{\"ballTypeList\": [" + std::string(StageFile::kMaxDocumentBytes, '0') + "]}");
  put("notes.txt", "not a stage");

  eng::log::CaptureSink sink;
  std::vector<std::string> texts;
  std::string error;
  ASSERT_TRUE(frontend::loadStageFolder(dir.string(), texts, error)) << error;
  EXPECT_EQ(texts, (std::vector<std::string>{"{\"stageID\": 2}", "{\"stageID\": 10}"}));
  for (const char* bad : {"stage3.json", "stage4.json", "stage5.json", "stage6.json"})
    EXPECT_EQ(sink.count(std::string("skipping '") + (dir / bad).string() + "'"), 1u) << bad;
  // Four lines for four bad documents: notes.txt is passed over without a word.
  EXPECT_EQ(sink.lines().size(), 4u);

  // With both readable documents gone, only bad ones are left, and that fails the whole load
  // instead of giving an empty list.
  fs::remove(dir / "stage2.json");
  fs::remove(dir / "stage10.json");
  texts.clear();
  EXPECT_FALSE(frontend::loadStageFolder(dir.string(), texts, error));
  EXPECT_NE(error.find("no readable stage documents"), std::string::npos) << error;
  fs::remove_all(dir);
}

// A FIFO among the documents (its writer silent) is skipped without a wait, and a folder far
// larger than a catalogue is read only up to its bounds.
TEST(StageFolder, AFifoIsSkippedAndTheFolderIsBounded) {
  const fs::path dir = fs::temp_directory_path() / ("lumen-stagefolder-big-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // loader that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo((dir / "stage0.json").c_str(), 0600), 0);
  std::ofstream(dir / "stage1.json") << "{\"stageID\": 1}";
  fs::create_symlink(dir / "stage1.json", dir / "stage2.json");  // a link to a document is read
  eng::log::CaptureSink sink;
  std::vector<std::string> texts;
  std::string error;
  ASSERT_TRUE(frontend::loadStageFolder(dir.string(), texts, error)) << error;
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_EQ(sink.count("not a plain file"), 1u);

  struct Case {
    const char* name;
    size_t documents, padding;
    // In the second case 200 documents of 250 KiB make about 48.8 MiB. The byte bound must be
    // reached before the last of them, or nothing would be left out.
    size_t most;  // documents taken
  };
  // Padding after the object keeps each a valid document of about that many bytes.
  const Case cases[] = {
      {"more documents than a catalogue holds", frontend::kMaxFolderStages + 50, 0, frontend::kMaxFolderStages},
      {"more bytes than a catalogue holds", 200, 250 * 1024, frontend::kMaxFolderBytes / (250 * 1024) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (size_t i = 0; i < c.documents; ++i)
      std::ofstream(dir / ("stage" + std::to_string(i) + ".json")) << "{\"stageID\": " << i << "}" << std::string(c.padding, ' ');
    eng::log::CaptureSink log;
    texts.clear();
    ASSERT_TRUE(frontend::loadStageFolder(dir.string(), texts, error)) << error;
    EXPECT_EQ(texts.size(), c.most);
    // One line covers the whole remainder, not one for each document dropped.
    EXPECT_EQ(log.count("left out"), 1u);
    // The 13 characters run through the stage number's first digit, which leaves the padding out
    // of the comparison.
    EXPECT_EQ(texts.front().substr(0, 13), "{\"stageID\": 0") << "the first in play order are the ones kept";
  }
  fs::remove_all(dir);
}

}  // namespace
