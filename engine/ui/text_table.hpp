// The text table: every text of the widget kit by key, in each language, and the language the
// screens show now ("English" or "Arabic"). A label with a key shows the table's text for the
// current language, so switching the language changes every keyed label at its next drawing.
// Arabic texts are kept in logical order like every other text and shaped when drawn.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine::ui {

class TextTable {
 public:
  static constexpr std::string_view kEnglish = "English";
  static constexpr std::string_view kArabic = "Arabic";

  // The table of the run.
  static TextTable& shared();

  // The languages are the two the game has; any other name is refused (false, logged).
  bool set_language(std::string_view language);
  const std::string& language() const { return language_; }
  bool arabic() const { return language_ == kArabic; }

  void set(std::string_view language, std::string_view key, std::string_view text);
  void add(std::string_view key, std::string_view english, std::string_view arabic);
  // The text of `key` in the current language; the English text when the current language has
  // none, and the key itself when neither has it (so a missing entry is visible, not blank).
  std::string get(std::string_view key) const;
  bool has(std::string_view key) const;
  // Grows every time the language or an entry changes (labels compare it to refresh).
  unsigned revision() const { return revision_; }
  void clear();

 private:
  std::string language_{kEnglish};
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
  unsigned revision_ = 1;
};

}  // namespace engine::ui
