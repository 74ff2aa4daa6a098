#pragma once
// The GLSL programs of the post-processing passes, compiled into the engine
// from the files in glsl/ (one constant per file, by a build step of
// src/graphics/CMakeLists.txt). GLSL 1.20; every fragment program reads the
// picture from uImage0 at vTexCoord and declares only the uniforms it uses.

namespace com::tessary::graphics::shaders::glsl {

// The standard vertex program: the full-screen quad.
extern const char* const passVert;
// The picture unchanged (the stand-in of a program that did not link).
extern const char* const copyFrag;
// The effects' fragment programs.
extern const char* const tintFrag;
extern const char* const sharpenFrag;
extern const char* const sepiaFrag;
extern const char* const scanlineFrag;
extern const char* const invertFrag;
extern const char* const hueFrag;
extern const char* const grayscaleFrag;
extern const char* const grainFrag;
extern const char* const csbFrag;
extern const char* const blurFrag;
extern const char* const bloomFrag;

}  // namespace com::tessary::graphics::shaders::glsl
