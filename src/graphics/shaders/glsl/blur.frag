// Nine samples along (dirx, diry), radius pixel widths apart, with Gaussian
// weights.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform vec2 uResolution;
uniform float radius;
uniform float dirx;
uniform float diry;
void main() {
  vec2 d = (radius / uResolution.x) * vec2(dirx, diry);
  vec4 sum = vec4(0.0);
  sum += texture2D(uImage0, vTexCoord - 4.0 * d) * 0.0162162162;
  sum += texture2D(uImage0, vTexCoord - 3.0 * d) * 0.0540540541;
  sum += texture2D(uImage0, vTexCoord - 2.0 * d) * 0.1216216216;
  sum += texture2D(uImage0, vTexCoord - 1.0 * d) * 0.1945945946;
  sum += texture2D(uImage0, vTexCoord) * 0.2270270270;
  sum += texture2D(uImage0, vTexCoord + 1.0 * d) * 0.1945945946;
  sum += texture2D(uImage0, vTexCoord + 2.0 * d) * 0.1216216216;
  sum += texture2D(uImage0, vTexCoord + 3.0 * d) * 0.0540540541;
  sum += texture2D(uImage0, vTexCoord + 4.0 * d) * 0.0162162162;
  gl_FragColor = vec4(sum.rgb, 1.0);
}
