// The map file parser on any text: refused with a reason, or a map.
#include <cstdint>
#include <string>

#include "game/scenes/GameMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::MapData map;
  std::string error;
  if (!game::parseMap(std::string(reinterpret_cast<const char*>(data), size), map, error) && error.empty())
    __builtin_trap();
  return 0;
}
