/*
 * Stores texts by language and key and answers for the current language. Changes to the texts or
 * the language raise the revision, from which users of the table can tell that text they hold is
 * out of date.
 */
#include "engine/ui/text_table.hpp"

#include "engine/core/log.hpp"

namespace engine::ui {

TextTable& TextTable::shared() {
  static TextTable table;
  return table;
}

bool TextTable::set_language(std::string_view language) {
  if (language != kEnglish && language != kArabic) {
    log::warning("text table: no language named \"" + std::string(language) + "\"");
    return false;
  }
  if (language_ != language) {
    language_ = std::string(language);
    ++revision_;
  }
  return true;
}

// The language name is not checked here, and the revision grows even if the text is the same as
// before.
void TextTable::set(std::string_view language, std::string_view key, std::string_view text) {
  texts_[std::string(language)][std::string(key)] = std::string(text);
  ++revision_;
}

void TextTable::add(std::string_view key, std::string_view english, std::string_view arabic) {
  set(kEnglish, key, english);
  set(kArabic, key, arabic);
}

std::string TextTable::get(std::string_view key) const {
  for (std::string_view lang : {std::string_view(language_), kEnglish}) {
    auto l = texts_.find(lang);
    if (l == texts_.end()) continue;
    auto t = l->second.find(key);
    if (t != l->second.end()) return t->second;
  }
  return std::string(key);
}

// Looks in all languages, so a key with only an Arabic text counts, although get() returns the key
// itself while English is current.
bool TextTable::has(std::string_view key) const {
  for (const auto& [lang, entries] : texts_)
    if (entries.find(key) != entries.end()) return true;
  return false;
}

void TextTable::clear() {
  texts_.clear();
  language_ = std::string(kEnglish);
  // The revision goes on counting and is not reset, so a value remembered from before the clear
  // cannot match.
  ++revision_;
}

}  // namespace engine::ui
