// Brightness scales the colour, saturation mixes it with its intensity and
// contrast spreads the result around 0.5.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform float contrast;
uniform float brightness;
uniform float saturation;
void main() {
  vec3 b = texture2D(uImage0, vTexCoord).rgb * brightness;
  float intensity = 0.2125 * b.r + 0.7154 * b.g + 0.0721 * b.b;
  vec3 s = vec3(intensity) * (1.0 - saturation) + b * saturation;
  gl_FragColor = vec4(vec3(0.5 * (1.0 - contrast)) + s * contrast, 1.0);
}
