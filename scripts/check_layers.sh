#!/usr/bin/env bash
# Checks every #include "..." of engine/, game/, app/, tools/, bench/ and tests/ against the
# module graph the build declares, read from the CMake files themselves:
#   - dunebrawl_module(NAME DIR DEPS ...) in engine/ and game/ gives each module's folder and deps;
#   - target_link_libraries(...) in app/, tools/ and bench/ gives what those folders' programs link;
#     in game/ and tests/ it gives the named libraries' links (game, test_support);
#   - tests/LAYER/MOD is the test program of LAYER_MOD (cmake/Modules.cmake): it links that module
#     and test_support, and may also use the test helpers of the modules that module depends on.
# A file may include headers of its own module and of the modules it depends on, directly or
# through others. A module's detail/ headers are its own: no other module includes them and its
# public headers do not either (its .cpp files and its tests do). Production code never includes
# anything under tests/. Prints file:line for each offending include and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake_files=(engine/CMakeLists.txt game/CMakeLists.txt app/CMakeLists.txt tools/CMakeLists.txt
             bench/CMakeLists.txt tests/CMakeLists.txt)
mapfile -t sources < <(find engine game app tools bench tests -type f \
                         \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.inl' \) | sort)

awk -v cmake_files="${cmake_files[*]}" '
function add_dep(m, d) { if (d ~ /::/ || d ~ /^\$/) return; deps[m] = deps[m] " " d }

# The calls of one CMake file, comments dropped, each call on one line.
function read_cmake(path,    text, line, call, n, i, args, a, target, folder) {
  text = ""
  while ((getline line < path) > 0) { sub(/#.*/, "", line); text = text " " line }
  close(path)
  folder = path; sub(/\/CMakeLists\.txt$/, "", folder)
  while (match(text, /(dunebrawl_module|target_link_libraries)[ \t]*\([^)]*\)/)) {
    call = substr(text, RSTART, RLENGTH); text = substr(text, RSTART + RLENGTH)
    sub(/\)$/, "", call)
    n = split(call, args, /[ \t(]+/)
    if (args[1] == "dunebrawl_module") {
      module_dir[args[2]] = args[3]
      for (i = 4; i <= n; i++) if (args[i] != "DEPS") add_dep(args[2], args[i])
      continue
    }
    # A program of app/, tools/ or bench/ stands for its folder; a named library for itself.
    target = args[2]
    if (folder == "app" || folder == "tools" || folder == "bench") { target = folder; module_dir[folder] = folder }
    for (i = 3; i <= n; i++) if (args[i] !~ /^(PUBLIC|PRIVATE|INTERFACE)$/) add_dep(target, args[i])
  }
}

# tests/LAYER/MOD/... belongs to the test program of LAYER_MOD.
function test_module(path,    p, name) {
  if (split(path, p, "/") < 4 || p[1] != "tests" || (p[2] != "engine" && p[2] != "game")) return ""
  name = "test_" p[2] "_" p[3]
  if (!(name in module_dir)) {
    module_dir[name] = "tests/" p[2] "/" p[3]
    tested[name] = p[2] "_" p[3]
    deps[name] = " " p[2] "_" p[3] " test_support"
  }
  return name
}

# The module a path belongs to: the one with the longest folder that holds it.
function owner(path,    m, best, len) {
  best = test_module(path)
  if (best != "") return best
  len = 0
  for (m in module_dir)
    if (index(path, module_dir[m] "/") == 1 && length(module_dir[m]) > len) { best = m; len = length(module_dir[m]) }
  return best
}

# Whether `from` reaches `to` through its deps (memoised per pair).
function reaches(from, to,    list, n, i) {
  if (from == to) return 1
  if ((from SUBSEP to) in reach_memo) return reach_memo[from, to]
  reach_memo[from, to] = 0
  n = split(deps[from], list, " ")
  for (i = 1; i <= n; i++) if (reaches(list[i], to)) { reach_memo[from, to] = 1; return 1 }
  return 0
}

function dirname(path) { sub(/\/[^\/]*$/, "", path); return path }
function exists(path,    line) {
  if ((getline line < path) >= 0) { close(path); return 1 }
  return 0
}

function fail(msg) { print FILENAME ":" FNR ": " msg; bad++ }

BEGIN {
  n = split(cmake_files, files, " ")
  for (i = 1; i <= n; i++) read_cmake(files[i])
  module_dir["test_support"] = "tests/support"
}

FNR == 1 { self = owner(FILENAME); checked_files++
           if (self == "") print FILENAME ": belongs to no module of the build" > "/dev/stderr" }

/^[ \t]*#[ \t]*include[ \t]*"/ {
  inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
  path = inc
  if (exists(dirname(FILENAME) "/" inc)) path = dirname(FILENAME) "/" inc
  else if (inc !~ /^(engine|game|app|tools|bench|tests)\//) next
  checked++
  to = owner(path)
  if (to == "") { fail("includes \"" inc "\", which is in no module of the build"); next }
  if (to == self) {
    if (FILENAME ~ /\.(hpp|h|inl)$/ && FILENAME !~ /\/detail\// && path ~ /\/detail\// && !(self in tested))
      fail("public header includes the private header \"" inc "\"")
    next
  }
  if (to in tested) {
    if (!(self in tested)) { fail("includes the test file \"" inc "\""); next }
    target = tested[to]
  } else target = to
  if (!reaches(self, target)) {
    fail("includes \"" inc "\" of " target ", which " self " does not depend on")
    next
  }
  if (path ~ /\/detail\// && !(self in tested && tested[self] == to))
    fail("includes \"" inc "\", a private header of " to)
}

END {
  if (bad) { print "layers: " bad " include(s) break the module graph" > "/dev/stderr"; exit 1 }
  print "layers: " checked " includes in " checked_files " files follow the module graph"
}
' "${sources[@]}"
