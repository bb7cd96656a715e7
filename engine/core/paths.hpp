// The persistent data folder: $XDG_DATA_HOME/dunebrawl, else ~/.local/share/dunebrawl.
// A host or test can point it elsewhere with set_data_folder().
#pragma once

#include <filesystem>

namespace engine {

// Created on first use when missing.
std::filesystem::path data_folder();
void set_data_folder(std::filesystem::path folder);  // empty path: back to the XDG rule

}  // namespace engine
