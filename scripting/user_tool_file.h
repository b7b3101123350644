#pragma once
// Reading the script of a user tool. The path comes from the command line, so it may name
// anything: only a regular file is read (a folder, a FIFO or a device is refused before a byte
// is read, and opening never waits for a writer), at most maxBytes of it, and the reading is
// script time: every piece counts against the running state's deadline.

#include <string>

#include <lua.hpp>

namespace kvt {

// Reads path into text. On failure returns false with the reason for the user in error (the
// path and why, never any of the file's content). The deadline check may raise a Lua error in
// L; the file is closed all the same.
bool ReadUserToolFile(lua_State* L, const std::string& path, size_t maxBytes, std::string& text,
                      std::string& error);

}  // namespace kvt
