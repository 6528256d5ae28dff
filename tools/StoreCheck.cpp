// After the game was killed during a save: is the saved progress in DIR a
// whole set? Every key but "storyBox" must hold the same generation number,
// read both raw from progress.json (never torn) and through the store's own
// loader (what the next start sees), and that number must not be below MIN
// (nothing lost) nor missing when MIN says a good copy existed (no reset).
// Prints "ok G", or "torn", "lost" or "reset" with the reason; exit 0 on ok.
//   trimorph-store-check DIR MIN
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace {
constexpr const char* kIgnored = "storyBox";  // written by the game itself

// The one generation all keys agree on, or nullopt with `why`.
template <class Map>
std::optional<long long> generation(const Map& values, std::string& why) {
  std::optional<long long> g;
  size_t n = 0;
  for (const auto& [k, v] : values) {
    if (k == kIgnored) continue;
    ++n;
    const long long x = v;
    if (g && *g != x) {
      why = "key " + k + " holds " + std::to_string(x) + ", others " + std::to_string(*g);
      return std::nullopt;
    }
    g = x;
  }
  if (n == 0) why = "no keys";
  return n ? g : std::nullopt;
}

int verdict(const char* what, const std::string& why) {
  std::printf("%s: %s\n", what, why.c_str());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: trimorph-store-check DIR MIN\n");
    return 2;
  }
  const std::string dir = argv[1];
  const long long min = std::atoll(argv[2]);
  eng::Log::setEcho(false);

  std::ifstream in(dir + "/" + eng::ProgressStore::kFileName, std::ios::binary);
  if (!in) {
    if (min > 0) return verdict("reset", "no progress.json after a good save");
  } else {
    std::stringstream ss;
    ss << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return verdict("torn", "progress.json does not parse");
    std::map<std::string, long long> raw;
    for (const auto& [k, v] : j.items()) {
      if (!v.is_number_integer()) return verdict("torn", "key " + k + " is not an integer");
      raw[k] = v.get<long long>();
    }
    std::string why;
    if (!generation(raw, why)) return verdict("torn", "progress.json: " + why);
  }

  eng::ProgressStore store(dir);
  if (store.values().empty()) {
    if (min > 0) return verdict("reset", "the store loads empty");
    std::printf("ok 0\n");
    return 0;
  }
  std::string why;
  const std::optional<long long> g = generation(store.values(), why);
  if (!g) return verdict("torn", "the store loads " + why);
  if (*g < min) return verdict("lost", "generation " + std::to_string(*g) + " < " + std::to_string(min));
  if (eng::Log::errorCount() != 0) return verdict("torn", "the store loaded with errors: " + eng::Log::lines().back().text);
  std::printf("ok %lld\n", *g);
  return 0;
}
