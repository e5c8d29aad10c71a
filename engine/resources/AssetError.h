#pragma once
// The one error a settings asset can raise: a missing file, broken JSON, or a field
// that is absent, mistyped or out of range. The message names the file and the field.

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
  public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
