// WorkAhead: work that no frame needs yet, done a little at the end of each frame so it is
// ready when one does: queued jobs first (the splash queues the next scene's sounds), then
// pictures still waiting for their painter. Each frame spends at most `budgetMs` of real time
// on it, and always finishes what it started. What the work makes is the same whenever it
// is done, so nothing it does can change what a frame shows. The frame that brings in a new
// scene has work enough of its own and is skipped.
#pragma once
#include <deque>
#include <functional>
#include <string>

#include "platform/engine/System.h"

namespace eng {

class WorkAhead : public System {
 public:
  explicit WorkAhead(double budgetMs = 2.0) : budgetMs_(budgetMs) {}
  void add(std::function<void()> job) { jobs_.push_back(std::move(job)); }
  size_t jobsWaiting() const { return jobs_.size(); }
  void setBudgetMs(double ms) { budgetMs_ = ms; }
  double budgetMs() const { return budgetMs_; }
  // Runs every queued job and paints every waiting picture at once.
  void finish();
  void onEndOfFrame(World&) override;

 private:
  double budgetMs_;
  std::string scene_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace eng
