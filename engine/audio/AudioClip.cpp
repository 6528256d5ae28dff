/*
 * Keeps the registered clips in one list, searched by name.
 */
#include "engine/audio/AudioClip.h"

namespace eng {

namespace {
std::vector<AudioClipPtr>& registry() {
  static std::vector<AudioClipPtr> r;
  return r;
}
}  // namespace

AudioClipPtr AudioClips::add(AudioClip clip) {
  auto p = std::make_shared<const AudioClip>(std::move(clip));
  for (auto& c : registry())
    if (c->name == p->name) {
      // Replacing the entry keeps names unique; whoever holds the old clip keeps it alive through
      // its shared pointer.
      c = p;
      return p;
    }
  registry().push_back(p);
  return p;
}

AudioClipPtr AudioClips::find(std::string_view name) {
  for (const auto& c : registry())
    if (c->name == name) return c;
  return nullptr;
}

void AudioClips::clear() { registry().clear(); }

}  // namespace eng
