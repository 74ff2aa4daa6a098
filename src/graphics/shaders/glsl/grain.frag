// Animated film grain: gradient noise over a grid of grainsize-pixel cells,
// turned a little further every millisecond of uTime, grey or (colored 1.0)
// mixed per channel, and faded out where the picture is bright.
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform vec2 uResolution;
uniform float uTime;
uniform float grainamount;
uniform float colored;
uniform float coloramount;
uniform float grainsize;
uniform float lumamount;

const float unit = 1.0 / 256.0;
const float halfUnit = 0.5 / 256.0;

vec4 rnm(vec2 t) {
  float n = sin(dot(t + vec2(uTime, uTime), vec2(12.9898, 78.233))) * 43758.5453;
  vec4 r = vec4(fract(n), fract(n * 1.2154), fract(n * 1.3453), fract(n * 1.3647));
  return r * 2.0 - 1.0;
}

float fade(float t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

float corner(vec3 q, vec3 f, vec3 k) {
  float s = rnm(q.xy + k.xy * unit).a;
  vec3 gradient = rnm(vec2(s, q.z + k.z * unit)).rgb * 4.0 - 1.0;
  return dot(gradient, f - k);
}

float noise(vec3 p) {
  vec3 q = unit * floor(p) + halfUnit;
  vec3 f = fract(p);
  float n000 = corner(q, f, vec3(0.0, 0.0, 0.0));
  float n100 = corner(q, f, vec3(1.0, 0.0, 0.0));
  float n010 = corner(q, f, vec3(0.0, 1.0, 0.0));
  float n110 = corner(q, f, vec3(1.0, 1.0, 0.0));
  float n001 = corner(q, f, vec3(0.0, 0.0, 1.0));
  float n101 = corner(q, f, vec3(1.0, 0.0, 1.0));
  float n011 = corner(q, f, vec3(0.0, 1.0, 1.0));
  float n111 = corner(q, f, vec3(1.0, 1.0, 1.0));
  float fx = fade(f.x);
  vec4 nx = mix(vec4(n000, n010, n001, n011), vec4(n100, n110, n101, n111), fx);
  vec2 nxy = mix(nx.xz, nx.yw, fade(f.y));
  return mix(nxy.x, nxy.y, fade(f.z));
}

vec2 rotate(vec2 t, float angle) {
  float aspect = uResolution.x / uResolution.y;
  float u = (t.x * 2.0 - 1.0) * aspect;
  float v = t.y * 2.0 - 1.0;
  float cs = cos(angle);
  float sn = sin(angle);
  return vec2((u * cs - v * sn) / aspect * 0.5 + 0.5, (v * cs + u * sn) * 0.5 + 0.5);
}

void main() {
  vec2 grid = vec2(uResolution.x / grainsize, uResolution.y / grainsize);
  float n = noise(vec3(rotate(vTexCoord, uTime + 1.425) * grid, 0.0));
  vec3 grain = vec3(n);
  if (colored == 1.0) {
    grain.g = mix(n, noise(vec3(rotate(vTexCoord, uTime + 3.892) * grid, 1.0)), coloramount);
    grain.b = mix(n, noise(vec3(rotate(vTexCoord, uTime + 5.835) * grid, 2.0)), coloramount);
  }
  vec3 c = texture2D(uImage0, vTexCoord).rgb;
  float luminance = lumamount * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
  // smoothstep(0.2, 0.0, luminance) written out: GLSL leaves smoothstep with
  // a first edge above the second undefined.
  float t = clamp((luminance - 0.2) / (0.0 - 0.2), 0.0, 1.0);
  float weight = t * t * (3.0 - 2.0 * t) + luminance;
  float w2 = weight * weight;
  grain *= 1.0 - w2 * w2;
  gl_FragColor = vec4(c + grain * grainamount, 1.0);
}
