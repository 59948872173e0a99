#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Immutable bytes for containers and property lists.
class Data : public Ref {
public:
    static Data* create(std::vector<std::uint8_t> bytes);

    const std::vector<std::uint8_t>& getValue() const { return bytes_; }

private:
    explicit Data(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes))
    {
    }

    const std::vector<std::uint8_t> bytes_;
};

} // namespace engine
