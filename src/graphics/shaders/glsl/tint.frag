// Mixes the picture towards one colour by amount.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform float red;
uniform float green;
uniform float blue;
uniform float amount;
void main() {
  vec3 c = texture2D(uImage0, vTexCoord).rgb;
  gl_FragColor = vec4(c * (1.0 - amount) + vec3(red, green, blue) * amount, 1.0);
}
