// Where the game's runtime data lives (the UI font, mission and map files).
// Looked up in this order, the first folder that exists wins:
//   1. the folder named by the environment variable TRIMORPH_DATA;
//   2. <folder of the executable>/data;
//   3. <folder of the executable>/../data (the build tree: build/app/trimorph
//      finds build/data, where the build copies data/ and the font).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

std::filesystem::path dataFolder();
// dataFolder() / name (which may not exist).
std::filesystem::path dataFile(std::string_view name);
// The whole text of the data file `name` into `text`; false with `error` set
// ("Cannot read <path>") when it cannot be read.
bool readDataFile(std::string_view name, std::string& text, std::string& error);

}  // namespace eng
