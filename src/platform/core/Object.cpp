/*
 * Ties each object to a shared token, cleared on destruction so that Refs read empty.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace fo {
namespace {
std::atomic<std::uint64_t> next_object_id{1};
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(next_object_id++) {
  life_->target = this;
}

Object::~Object() {
  life_->target = nullptr;
}

}  // namespace fo
