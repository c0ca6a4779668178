// DailyJob: the making of a date's daily stage as the game sees it, a step at a time between
// frames. The front-end hands the scene a factory (the generator lives in the stage tool's
// library, beside the prover it calls); without one the home screen offers no daily.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "stage/DailyDate.h"

class DailyJob {
 public:
  virtual ~DailyJob() = default;
  // One slice of the work; true once the document is ready.
  virtual bool step() = 0;
  virtual float progress() const = 0;  // 0 to 1
  virtual std::string document() const = 0;  // once done; empty if making failed
};

using DailyJobFactory = std::function<std::unique_ptr<DailyJob>(const DailyDate&)>;
