/*
 * Registers AudioListener as a component type with the component registry.
 */
#include "platform/audio/AudioListener.h"

#include "platform/assets/ComponentRegistry.h"

namespace rs {

RS_REGISTER_COMPONENT(AudioListener);

}  // namespace rs
