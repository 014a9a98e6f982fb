#pragma once
// Whole text files, read in one go (data files, recipes, scripts).
#include <string>

namespace rs {

/// The file's bytes into `text`; false (and `text` untouched) when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace rs
