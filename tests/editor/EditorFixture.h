// EditorFixture: the headless editor over a small catalogue, saving into a fresh folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/EditorGame.h"
#include "core/StageInfo.h"
#include "device/TempFolder.h"
#include "stage/StageFile.h"
#include "stage/StageSaver.h"

namespace editortest {

class EditorFixture : public ::testing::Test {
 protected:
  void open(std::vector<std::string> catalogue, int32_t saveStageNum = 0) {
    scene::EditorOptions options;
    options.dataDir = folder_.path();
    options.saveStageNum = saveStageNum;
    editor_ = std::make_unique<headless::EditorGame>(std::move(catalogue), options);
  }
  headless::EditorGame& ed() { return *editor_; }

  std::filesystem::path fileOf(int32_t number) const { return folder_.path() / StageSaver::StagePath(number); }
  // The saved stage read back with the game's own reader; nullopt when there is no file.
  std::optional<StageInfo> saved(int32_t number) const {
    if (!std::filesystem::exists(fileOf(number))) return std::nullopt;
    StageInfo info;
    StageFile::Read(devtest::readAll(fileOf(number)), info);
    return info;
  }
  const devtest::TempFolder& folder() const { return folder_; }

 private:
  devtest::TempFolder folder_;
  std::unique_ptr<headless::EditorGame> editor_;
};

}  // namespace editortest
