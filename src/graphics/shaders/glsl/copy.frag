// The picture unchanged: what a pass whose own program did not link draws.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
void main() {
  gl_FragColor = texture2D(uImage0, vTexCoord);
}
