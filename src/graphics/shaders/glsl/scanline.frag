// Bands of scale pixels, black and picture in turn, black first at the bottom.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform vec2 uResolution;
uniform float scale;
void main() {
  float row = floor(vTexCoord.y * uResolution.y / scale);
  if (mod(row, 2.0) == 0.0)
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
  else
    gl_FragColor = texture2D(uImage0, vTexCoord);
}
