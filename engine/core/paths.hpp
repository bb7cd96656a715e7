// The persistent data folder: $XDG_DATA_HOME/dunebrawl, else ~/.local/share/dunebrawl.
// A host or test can point it elsewhere with set_data_folder().
//
// The save, the services database (password hashes, e-mail addresses) and the outbox are the
// player's alone: the folder is made private to the user (0700) and the files in it are made
// readable and writable by the user only (0600), whatever the umask.
#pragma once

#include <filesystem>
#include <system_error>

namespace engine {

// Created on first use when missing.
std::filesystem::path data_folder();
void set_data_folder(std::filesystem::path folder);  // empty path: back to the XDG rule

// Makes `folder` when missing with mode 0700 (missing parents are made as usual). True when it
// exists afterwards; an existing folder is left as it is.
bool make_private_folder(const std::filesystem::path& folder, std::error_code& ec);
// Makes `file` empty with mode 0600 when missing; an existing plain file loses any group or
// other permission (a device or pipe is left as it is). False, with `ec`, when it can be neither made nor opened for
// writing.
bool make_private_file(const std::filesystem::path& file, std::error_code& ec);
// Takes any group or other permission away from an existing plain file; nothing otherwise.
void restrict_to_owner(const std::filesystem::path& file);

}  // namespace engine
