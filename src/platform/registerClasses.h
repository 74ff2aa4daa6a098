#pragma once

namespace platform {
// Registers the layer's classes (display objects, images, byte arrays, event
// dispatchers, ...) with the runtime's reflection, so that engine classes
// that extend them reach their members by name. Call after
// core::registerClasses(). Runs once however often it is called.
void registerClasses();
}  // namespace platform
