#pragma once
// The graphics driver's modules as the sanitizer tree's test support meets
// them: the GL and EGL dispatch, Mesa's EGL and GLX front ends, its DRI or
// gallium driver and the LLVM it compiles shaders with.

namespace testsupport {

// Whether the module at this path (a loaded module's file name) is one of the
// graphics driver's.
bool isGraphicsDriverModule(const char* path) noexcept;

}  // namespace testsupport
