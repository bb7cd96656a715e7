// Test helpers: a component that writes every callback it gets into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.hpp"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixed_update() override { note("fixed"); }
  void late_update() override { note("late"); }
  void on_gui() override { note("gui"); }
  void on_destroy() override { note("destroy"); }
  void on_application_focus(bool f) override { note(f ? "focus" : "blur"); }

  // Only callbacks whose name is in `only` are written (all when empty).
  std::vector<std::string> only;
  const std::string& label() const { return label_; }

 private:
  void note(const std::string& what) {
    if (!only.empty()) {
      bool keep = false;
      for (const auto& o : only) keep = keep || o == what;
      if (!keep) return;
    }
    journal_->push_back(label_ + ":" + what);
  }
  Journal* journal_;
  std::string label_;
};

// Counts entries of `journal` equal to `entry`.
inline int count(const Journal& journal, const std::string& entry) {
  int n = 0;
  for (const auto& e : journal) n += e == entry;
  return n;
}

}  // namespace testing_support
