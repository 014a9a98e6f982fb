#pragma once
// Where the game is heard: the point at which sounds that are not placed
// anywhere else are put (usually on the main camera). Our sound is not
// spatialised: every voice plays at its own volume wherever its source is, so
// the listener is a marker with a transform, found by the game's sound code.
#include "platform/scene/Component.h"

namespace rs {

class AudioListener : public Component {};

}  // namespace rs
