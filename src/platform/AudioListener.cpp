/*
 * Registers AudioListener as a component type and adds no behaviour here.
 */
#include "platform/AudioListener.h"

#include "platform/ComponentRegistry.h"

namespace rs {

RS_REGISTER_COMPONENT(AudioListener);

}  // namespace rs
