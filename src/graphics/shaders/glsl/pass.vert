// The full-screen quad: positions in clip space, texture coordinates from
// (0, 0) at the bottom-left to (1, 1) at the top-right.
#ifdef GL_ES
precision mediump float;
#endif
attribute vec4 aVertex;
attribute vec2 aTexCoord;
varying vec2 vTexCoord;
void main() {
  vTexCoord = aTexCoord;
  gl_Position = vec4(aVertex.x, aVertex.y, 0.0, 1.0);
}
