/*
 * Gives each object an id and a LifeToken, which outlives it while a Ref remains.
 */
#include "platform/core/Object.h"

namespace rs {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : token_(new LifeToken()), instanceId_(nextInstanceId++) {}

Object::~Object() {
  token_->alive = false;
  if (--token_->refs == 0) delete token_;
}

}  // namespace rs
