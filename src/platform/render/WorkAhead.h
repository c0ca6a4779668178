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
  void add(std::function<void()> job) {
    jobs_.push_back([job = std::move(job)] {
      job();
      return false;
    });
  }
  // A job in small steps: called again, in later frames if the budget is spent, while it
  // returns true.
  void addSteps(std::function<bool()> step) { jobs_.push_back(std::move(step)); }
  size_t jobsWaiting() const { return jobs_.size(); }
  // Jobs queued or pictures still to paint.
  bool hasWork() const;
  void setBudgetMs(double ms) { budgetMs_ = ms; }
  // Nothing is done before this much real time of the running scene has passed: a page that
  // has just opened answers first.
  void holdFor(double seconds) { holdSeconds_ = seconds; }
  double budgetMs() const { return budgetMs_; }
  // Runs every queued job and paints every waiting picture at once.
  void finish();
  // Job steps, then picture rows, while `more()` says so (asked before each).
  void work(const std::function<bool()>& more);
  void onEndOfFrame(World&) override;

 private:
  double budgetMs_;
  std::string scene_;
  double holdSeconds_ = 0;
  double sceneStart_ = 0;
  std::deque<std::function<bool()>> jobs_;
};

}  // namespace eng
