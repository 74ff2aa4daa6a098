// Adds amount times the difference to the four neighbours one pixel width
// away (the width serves the vertical neighbours too).
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform vec2 uResolution;
uniform float amount;
void main() {
  float px = 1.0 / uResolution.x;
  vec4 c = texture2D(uImage0, vTexCoord);
  vec4 right = texture2D(uImage0, vTexCoord + vec2(px, 0.0));
  vec4 left = texture2D(uImage0, vTexCoord + vec2(-px, 0.0));
  vec4 up = texture2D(uImage0, vTexCoord + vec2(0.0, px));
  vec4 down = texture2D(uImage0, vTexCoord + vec2(0.0, -px));
  vec4 sum = c + amount * ((c - right) + (c - left) + (c - up) + (c - down));
  gl_FragColor = vec4(sum.rgb, 1.0);
}
