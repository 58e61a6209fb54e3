// Illustrative Sun surface: the body of main() of an unlit shader material.
// Granulation from three octaves of value noise on the surface direction, slowly drifting with
// u_time, coloured from deep orange to yellow-white, with darker limbs toward the sphere's edge.
// It is a decorative illustration, not a model of the solar photosphere.
#define SUN_HASH(p) fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453)
vec3 dir = normalize(v_normal);
float total = 0.0;
float amplitude = 0.55;
float frequency = 3.0;
for (int octave = 0; octave < 3; ++octave) {
  vec3 q = dir * frequency + vec3(0.0, u_time * 0.05 * float(octave + 1), 0.0);
  vec3 cell = floor(q);
  vec3 f = fract(q);
  f = f * f * (3.0 - 2.0 * f);
  float n000 = SUN_HASH(cell);
  float n100 = SUN_HASH(cell + vec3(1.0, 0.0, 0.0));
  float n010 = SUN_HASH(cell + vec3(0.0, 1.0, 0.0));
  float n110 = SUN_HASH(cell + vec3(1.0, 1.0, 0.0));
  float n001 = SUN_HASH(cell + vec3(0.0, 0.0, 1.0));
  float n101 = SUN_HASH(cell + vec3(1.0, 0.0, 1.0));
  float n011 = SUN_HASH(cell + vec3(0.0, 1.0, 1.0));
  float n111 = SUN_HASH(cell + vec3(1.0, 1.0, 1.0));
  float nx00 = mix(n000, n100, f.x);
  float nx10 = mix(n010, n110, f.x);
  float nx01 = mix(n001, n101, f.x);
  float nx11 = mix(n011, n111, f.x);
  float value = mix(mix(nx00, nx10, f.y), mix(nx01, nx11, f.y), f.z);
  total += value * amplitude;
  amplitude *= 0.5;
  frequency *= 2.3;
}
vec3 deep = vec3(0.78, 0.22, 0.02);
vec3 warm = vec3(0.98, 0.55, 0.10);
vec3 hot = vec3(1.0, 0.90, 0.55);
vec3 colour = mix(deep, warm, smoothstep(0.15, 0.55, total));
colour = mix(colour, hot, smoothstep(0.55, 0.9, total));
vec3 to_eye = normalize(u_camera_position - v_world);
float facing = clamp(dot(dir, to_eye), 0.0, 1.0);
colour *= 0.55 + 0.45 * pow(facing, 0.6);
frag_colour = vec4(colour, 1.0);
