/*
 * Keeps the one installed haptics device in a static owner. Current() and Install both fall back
 * to a null device, so callers get a usable reference.
 */
#include "platform/input/HapticsDevice.h"

#include "platform/backends/null/NullHapticsDevice.h"

namespace rs {
namespace {
std::unique_ptr<HapticsDevice>& Installed() {
  static std::unique_ptr<HapticsDevice> device;
  return device;
}
}  // namespace

HapticsDevice& HapticsDevice::Current() {
  auto& d = Installed();
  if (!d) d = std::make_unique<NullHapticsDevice>();
  return *d;
}

void HapticsDevice::Install(std::unique_ptr<HapticsDevice> device) {
  auto& d = Installed();
  d.reset();
  d = device ? std::move(device) : std::make_unique<NullHapticsDevice>();
}

NullHapticsDevice& HapticsDevice::InstallNull() {
  auto device = std::make_unique<NullHapticsDevice>();
  // Taken before ownership moves into the slot; it holds until the next Install.
  NullHapticsDevice& ref = *device;
  Install(std::move(device));
  return ref;
}

}  // namespace rs
