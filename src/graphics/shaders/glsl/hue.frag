// Turns the hue by `hue` radians in the YIQ colour space. The chroma vector
// (I, Q) is rotated with the angle-sum identities, which give its length times
// cos and sin of its angle plus hue without taking atan(Q, I): GLSL leaves
// that undefined for grey pixels, where I and Q are both 0.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform float hue;
void main() {
  vec3 c = texture2D(uImage0, vTexCoord).rgb;
  float Y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  float I = 0.595716 * c.r - 0.274453 * c.g - 0.321263 * c.b;
  float Q = 0.211456 * c.r - 0.522591 * c.g + 0.311135 * c.b;
  float cs = cos(hue);
  float sn = sin(hue);
  float I2 = I * cs - Q * sn;
  float Q2 = I * sn + Q * cs;
  float r = Y + 0.9563 * I2 + 0.6210 * Q2;
  float g = Y - 0.2721 * I2 - 0.6474 * Q2;
  float b = Y - 1.1070 * I2 + 1.7046 * Q2;
  gl_FragColor = vec4(r, g, b, 1.0);
}
