// Helpers of the preference tests: a temporary folder and a direct look into a preferences file
// with its own SQLite connection, so a test sees what is really on disk rather than the cache.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace prefs_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dunebrawl-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct FileRow {
  int kind = -1;
  int type = SQLITE_NULL;  // the SQLite storage class of `value`
  std::string text;        // `value` as text
};

// The row of `key` as stored in the file, read with bound parameters like the store itself.
inline std::optional<FileRow> file_row(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<FileRow> row;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        FileRow r;
        r.kind = sqlite3_column_int(stmt, 0);
        r.type = sqlite3_column_type(stmt, 1);
        const unsigned char* text = sqlite3_column_text(stmt, 1);
        if (text) r.text.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 1));
        row = r;
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return row;
}

// Rows in the file's table; -1 when the table cannot be read.
inline int file_row_count(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int count = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      count = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return count;
}

inline std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Committed transactions recorded in a WAL file: frames of the current WAL generation (matching
// salts) that carry a database size, which only a transaction's last frame does.
inline int wal_commit_frames(const std::filesystem::path& wal) {
  const std::string b = read_bytes(wal);
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
  };
  if (b.size() < 32) return 0;
  const std::size_t page = be32(8);
  const std::uint32_t salt1 = be32(16), salt2 = be32(20);
  int commits = 0;
  for (std::size_t at = 32; page > 0 && at + 24 + page <= b.size(); at += 24 + page) {
    if (be32(at + 8) != salt1 || be32(at + 12) != salt2) break;
    if (be32(at + 4) != 0) ++commits;
  }
  return commits;
}

}  // namespace prefs_test
