#pragma once
// Blend mode codes; any other code draws as Normal.

namespace platform::display::BlendMode {

inline constexpr int Add = 0;
inline constexpr int Alpha = 1;
inline constexpr int Darken = 2;
inline constexpr int Difference = 3;
inline constexpr int Erase = 4;
inline constexpr int Hardlight = 5;
inline constexpr int Invert = 6;
inline constexpr int Layer = 7;
inline constexpr int Lighten = 8;
inline constexpr int Multiply = 9;
inline constexpr int Normal = 10;
inline constexpr int Overlay = 11;
inline constexpr int Screen = 12;
inline constexpr int Shader = 13;
inline constexpr int Subtract = 14;

// The mode actually drawn: Layer, Shader and unknown codes become Normal.
inline int effective(int code) {
  if (code < 0 || code > 14 || code == Layer || code == Shader) return Normal;
  return code;
}

}  // namespace platform::display::BlendMode
