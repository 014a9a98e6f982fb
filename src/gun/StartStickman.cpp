#include "gun/StartStickman.h"

#include "platform/assets/ComponentRegistry.h"

namespace rs {

RS_REGISTER_COMPONENT(StartStickman);

}  // namespace rs
