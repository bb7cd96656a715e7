// A truck body in another paint scheme: lit like "Diffuse", but the vertex colours of the body's
// own paint and accent (_PaintFrom, _AccentFrom, in any of their shades) become _PaintTo and
// _AccentTo in the same shade; every other colour (glass, tyres, chrome) stays.
#shader "Dunebrawl/BodyPaint"
#property _Color color 1 1 1 1
#property _MainTex texture white
#property _PaintFrom color 1 1 1 1
#property _PaintTo color 1 1 1 1
#property _AccentFrom color 0 0 0 1
#property _AccentTo color 0 0 0 1
#pass
#vertex
#include "lit_vertex.inc"
#fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _PaintFrom;
uniform vec4 _PaintTo;
uniform vec4 _AccentFrom;
uniform vec4 _AccentTo;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
// The colour c as a shade of `from` becomes that shade of `to`; anything else stays.
vec3 repaint(vec3 c, vec3 from, vec3 to) {
  float shade = dot(c, from) / max(dot(from, from), 1e-4);
  if (shade > 0.4 && shade < 1.3 && distance(c, from * shade) < 0.06) return to * shade;
  return c;
}
void main() {
  vec3 c = repaint(v_color.rgb, _PaintFrom.rgb, _PaintTo.rgb);
  if (c == v_color.rgb) c = repaint(c, _AccentFrom.rgb, _AccentTo.rgb);
  vec4 base = texture(_MainTex, v_uv) * _Color * vec4(c, v_color.a);
  vec3 lit = base.rgb * db_lighting(v_world, normalize(v_normal));
  db_FragColor = vec4(db_fog(lit, distance(v_world, _WorldSpaceCameraPos)), base.a);
}
