#pragma once
// A stickman that can join the gun. Empty so far; the stickmen fill it in.
#include "platform/scene/Component.h"

namespace rs {

class CollectableStickman : public Component {};

}  // namespace rs
