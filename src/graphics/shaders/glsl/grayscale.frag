// The luma of the picture in every channel.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
void main() {
  vec4 c = texture2D(uImage0, vTexCoord);
  float grey = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  gl_FragColor = vec4(grey, grey, grey, 1.0);
}
