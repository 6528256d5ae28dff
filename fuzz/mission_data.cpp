// The missions file parser on any text: refused with a reason, or missions.
#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/MissionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<game::MissionData> missions;
  std::string error;
  if (!game::parseMissions(std::string(reinterpret_cast<const char*>(data), size), missions, error) && error.empty())
    __builtin_trap();
  return 0;
}
