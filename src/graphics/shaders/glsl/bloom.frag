// Adds the square of a weighted neighbourhood sum to the picture, more for
// dark pixels than for bright ones. The loops run as far as the uniforms say.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform float currPixelWeight;
uniform float neighborPixelWeight;
uniform float sampleX;
uniform float sampleY;
uniform float lowThreshold;
uniform float mediumThreshold;
uniform float lowMultiplier;
uniform float mediumMultiplier;
uniform float highMultiplier;
void main() {
  vec4 o = texture2D(uImage0, vTexCoord);
  vec4 sum = vec4(0.0);
  int nx = int(sampleX);
  int ny = int(sampleY);
  for (int i = -nx; i < nx; i++)
    for (int j = -ny; j < ny; j++)
      sum += texture2D(uImage0, vTexCoord + vec2(float(j), float(i)) * neighborPixelWeight) * currPixelWeight;
  float m = highMultiplier;
  if (o.r < lowThreshold)
    m = lowMultiplier;
  else if (o.r < mediumThreshold)
    m = mediumMultiplier;
  gl_FragColor = sum * sum * m + o;
}
