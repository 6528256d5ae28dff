// A component that shows one number a player can set (a slider's value, a
// setting's). Tools read it through this (the scenario probe's "value")
// without knowing the class.
#pragma once

#include <optional>

namespace eng {

class ValueHolder {
 public:
  virtual ~ValueHolder() = default;
  virtual std::optional<double> probeValue() const = 0;
};

}  // namespace eng
