// Editing meshes on the CPU: arrays, sub-meshes, validation, bounds and normals, own copies,
// blend shapes baked by the skinned renderer, and the primitives' outward faces.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/renderer.hpp"

namespace {

using namespace engine;

// Edits small handmade meshes and reads back their arrays, bounds, normals or validation message,
// with no device involved. Several tests start from this quad, which is given no normals, uvs or
// colours so that a test adds just what it is about. Its triangles run clockwise seen from -z, and
// (b - a) x (c - a) for the first is (0, 0, -4), so its normal points at the viewer. The same rule
// gives the expected normals further down and the outward test for the primitives. The component
// tests then check that copying or morphing a mesh leaves the shared one as it was.
Mesh quad_facing_camera() {
  // Seen from -z (a camera looking along +z): bottom-left, top-left, top-right, bottom-right.
  Mesh m;
  m.set_vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  m.set_triangles({0, 1, 2, 0, 2, 3});
  return m;
}

TEST(Mesh, EveryEditBumpsTheVersionTheDeviceUploadsBy) {
  Mesh m = quad_facing_camera();
  std::uint64_t v = m.version();
  // Asking also moves the mark forward, so a check covers only the edits made since the one before
  // it.
  auto changed = [&] {
    const bool c = m.version() != v;
    v = m.version();
    return c;
  };
  m.set_normals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
  EXPECT_TRUE(changed());
  m.set_uv(std::vector<Vec2>(4, Vec2(0)));
  EXPECT_TRUE(changed());
  m.set_colors(std::vector<Color>(4, Color::white()));
  EXPECT_TRUE(changed());
  m.set_triangles({0, 1, 2});
  EXPECT_TRUE(changed());
  // The normals are worked out only when read, yet the version has to change at the call, or an
  // upload that goes by the version would miss them.
  m.recalculate_normals();
  EXPECT_TRUE(changed());
  m.recalculate_bounds();  // bounds are not uploaded
  EXPECT_FALSE(changed());
}

TEST(Mesh, ValidateNamesWhatCannotBeDrawn) {
  struct Case {
    const char* what;
    void (*edit)(Mesh&);
    const char* says;
  };
  const Case cases[] = {
      {"fine", [](Mesh&) {}, ""},
      {"short normals",
       [](Mesh& m) {
         m.set_normals({{0, 0, -1}});
       },
       "normals"},
      {"long uvs", [](Mesh& m) { m.set_uv(std::vector<Vec2>(5)); }, "uvs"},
      {"short colours", [](Mesh& m) { m.set_colors({Color::white()}); }, "colours"},
      {"index out of range",
       [](Mesh& m) {
         // The quad has four vertices, so 3 is the last good index and 4 the first past the end.
         m.set_triangles({0, 1, 4});
       },
       "out of range"},
      {"negative index",
       [](Mesh& m) {
         m.set_triangles({0, -1, 2});
       },
       "out of range"},
      {"partial triangle",
       [](Mesh& m) {
         // Both indices are in range, so only their number can be at fault.
         m.set_triangles({0, 1});
       },
       "multiple of 3"},
      {"bad second sub-mesh",
       [](Mesh& m) {
         // Sub-mesh 0 keeps its good triangles; the message must say which sub-mesh holds the bad
         // index.
         m.set_triangles({0, 1, 9}, 1);
       },
       "sub-mesh 1"},
  };
  for (const auto& c : cases) {
    Mesh m = quad_facing_camera();
    c.edit(m);
    const std::string why = m.validate();
    // A case with nothing to look for must give no message at all. It needs its own branch, since
    // an empty search text is found in any string.
    if (*c.says == '\0')
      EXPECT_TRUE(why.empty()) << c.what << ": " << why;
    else
      EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
  }
}

TEST(Mesh, NormalsFaceTheViewerOfClockwiseTrianglesAndSmoothSharedVertices) {
  Mesh q = quad_facing_camera();
  q.recalculate_normals();
  for (const Vec3& n : q.normals()) EXPECT_NEAR(n.z, -1.0f, 1e-5f);

  // A roof of two slopes sharing the ridge: ridge normals point straight up, eaves lean out.
  Mesh roof;
  roof.set_vertices({{-1, 0, -1}, {-1, 0, 1}, {0, 1, -1}, {0, 1, 1}, {1, 0, -1}, {1, 0, 1}});
  // The left slope's triangles give the face vector (-2, 2, 0), the right slope's (2, 2, 0). Ridge
  // vertex 2 belongs to one of each, so its sum is (0, 4, 0), straight up. Vertex 0 has left ones
  // only and comes to about (-0.71, 0.71, 0).
  roof.set_triangles({0, 1, 3, 0, 3, 2, 2, 3, 4, 3, 5, 4});
  roof.recalculate_normals();
  EXPECT_NEAR(roof.normals()[2].y, 1.0f, 1e-5f);
  EXPECT_NEAR(roof.normals()[3].x, 0.0f, 1e-5f);
  EXPECT_LT(roof.normals()[0].x, -0.5f);
  EXPECT_GT(roof.normals()[5].x, 0.5f);
}

// Normals worked out at once, as the definition says: each vertex the normalised sum of its
// triangles' (b - a) x (c - a), up for a vertex no triangle uses.
std::vector<Vec3> normals_of(const std::vector<Vec3>& v, const std::vector<int>& t) {
  std::vector<Vec3> n(v.size(), Vec3(0));
  // Indices left over after the last whole triangle are passed by.
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
               c = static_cast<std::size_t>(t[i + 2]);
    // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so larger
    // triangles pull a shared normal further their way.
    const Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  // Normalising a zero vector would divide by zero, so an unused vertex, or one whose faces cancel
  // out, gets up instead.
  for (Vec3& x : n) x = glm::length(x) > 0 ? glm::normalize(x) : Vec3(0, 1, 0);
  return n;
}

// recalculate_normals() puts the work off until the normals are read: whatever happens between,
// what is read is what the call would have given at once (or what replaced it since).
TEST(Mesh, NormalsPutOffUntilReadAreThoseOfTheMomentOfTheCall) {
  const std::vector<Vec3> v0 = {{-1, 0, -1}, {-1, 0, 1}, {0, 1, -1}, {0, 1, 1}, {1, 0, -1}, {1, 0, 1}};
  // The ridge goes from 1 to 3 and vertex 4 rises by a half, which tilts the slopes: normals made
  // from the wrong positions differ clearly from those of v0.
  const std::vector<Vec3> v1 = {{-1, 0, -1}, {-1, 0, 1}, {0, 3, -1}, {0, 3, 1}, {1, 0.5f, -1}, {1, 0, 1}};
  const std::vector<int> t0 = {0, 1, 3, 0, 3, 2, 2, 3, 4, 3, 5, 4};
  // Only the left slope stays, so vertices 4 and 5 are in no triangle and fall back to up.
  const std::vector<int> t1 = {0, 1, 3, 0, 3, 2};
  const std::vector<Vec3> given(6, Vec3(0, 0, -1));
  struct Case {
    const char* what;
    std::function<std::vector<Vec3>(Mesh&)> after_the_call;  // returns the normals read
    std::vector<Vec3> expected;
  };
  const Case cases[] = {
      {"read at once", [](Mesh& m) { return m.normals(); }, normals_of(v0, t0)},
      {"vertices moved after it",
       [&](Mesh& m) {
         m.set_vertices(v1);
         return m.normals();
       },
       normals_of(v0, t0)},
      {"vertices moved twice after it",
       [&](Mesh& m) {
         // The positions in place at the call must outlast several replacements, not just the
         // first.
         m.set_vertices(v1);
         m.set_vertices(v0);
         m.set_vertices(v1);
         return m.normals();
       },
       normals_of(v0, t0)},
      {"vertices moved, then asked again",
       [&](Mesh& m) {
         m.set_vertices(v1);
         // The second call takes the place of the one still waiting, so the new positions count.
         m.recalculate_normals();
         return m.normals();
       },
       normals_of(v1, t0)},
      {"triangles changed after it",
       [&](Mesh& m) {
         // The waiting work needs the old triangles as much as the old positions.
         m.set_triangles(t1);
         return m.normals();
       },
       normals_of(v0, t0)},
      {"triangles changed, then asked again",
       [&](Mesh& m) {
         m.set_triangles(t1);
         m.recalculate_normals();
         return m.normals();
       },
       normals_of(v0, t1)},
      {"normals set after it",
       [&](Mesh& m) {
         // Setting normals must cancel the waiting work, or the read below would overwrite them.
         m.set_normals(given);
         return m.normals();
       },
       given},
      {"copied, then the original moved",
       [&](Mesh& m) {
         // Taken while the work is still waiting, so the copy must carry it along, and being const
         // it must be able to finish it in a read.
         const Mesh copy(m);
         m.set_vertices(v1);
         return copy.normals();
       },
       normals_of(v0, t0)},
      {"assigned to another",
       [&](Mesh& m) {
         Mesh other;
         other = m;
         m.set_vertices(v1);
         return other.normals();
       },
       normals_of(v0, t0)},
      {"appended to an empty mesh",
       [&](Mesh& m) {
         Mesh other;
         // The matrix is the identity, so the normals should arrive unturned, and moving the
         // source afterwards must not reach them.
         other.append(m, Mat4(1.0f));
         m.set_vertices(v1);
         return other.normals();
       },
       normals_of(v0, t0)},
      {"emptied",
       [](Mesh& m) {
         // Must drop the waiting work too, or the read would give six normals for a mesh without
         // vertices.
         m.clear();
         return m.normals();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh m;
    m.set_vertices(v0);
    m.set_triangles(t0);
    // Nothing reads the normals before the case's own edits, so each case starts with the work
    // still waiting.
    m.recalculate_normals();
    const std::vector<Vec3> got = c.after_the_call(m);
    // The loop below indexes the expected list by the size of the one read, so a difference in
    // length has to stop the test first.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(glm::length(got[i] - c.expected[i]), 0.0f, 1e-6f) << i;
  }
  // Checked against the vertices they were made for: a vertex added after the call shows.
  Mesh m;
  m.set_vertices(v0);
  m.set_triangles(t0);
  m.recalculate_normals();
  std::vector<Vec3> seven = v0;
  seven.push_back({0, 0, 0});
  m.set_vertices(seven);
  // The call was made for six vertices and there are now seven. The late work must still give six
  // normals, so that validate() reports the mismatch instead of it being hidden by a seventh.
  EXPECT_NE(m.validate().find("normals"), std::string::npos);
}

TEST(Mesh, BoundsFollowTheVerticesAndCarryThroughAMatrix) {
  Mesh m;
  m.set_vertices({{-1, 0, 2}, {3, -2, 4}, {0, 5, 3}});
  m.recalculate_bounds();
  EXPECT_EQ(m.bounds().min(), Vec3(-1, -2, 2));
  EXPECT_EQ(m.bounds().max(), Vec3(3, 5, 4));
  // Extents are half sizes, here (2, 3.5, 1). The quarter turn makes them (1, 3.5, 2) and the
  // scale of 2 makes them (2, 7, 4); the move shifts only the centre.
  const Aabb moved = m.bounds().transformed(math::trs({10, 0, 0}, math::euler(0, 90, 0), Vec3(2)));
  // Turned a quarter about y: x extents swap with z extents; scaled twice; moved 10 along x.
  EXPECT_NEAR(moved.extents.x, 2.0f, 1e-4f);
  EXPECT_NEAR(moved.extents.z, 4.0f, 1e-4f);
  EXPECT_NEAR(moved.extents.y, 7.0f, 1e-4f);
}

TEST(Mesh, AppendKeepsOptionalArraysInStep) {
  Mesh a = quad_facing_camera();
  Mesh b = quad_facing_camera();
  b.set_colors(std::vector<Color>(4, Color(1, 0, 0)));
  a.append(b, math::trs({0, 0, 5}, math::identity(), Vec3(1)), 0, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(a.vertex_count(), 8);
  ASSERT_EQ(a.colors().size(), 8u);
  // The first quad had no colours. Without white filled in for its four vertices the array would
  // hold four entries for eight vertices, and validate() would object.
  EXPECT_EQ(a.colors()[0], Color::white());        // filled for the part without colours
  EXPECT_EQ(a.colors()[4], Color(1, 0, 0, 0.5f));  // tinted
  // The second quad's last index, 3, is shifted by the four vertices already there.
  EXPECT_EQ(a.get_triangles(0).back(), 7);
  EXPECT_TRUE(a.validate().empty());
  EXPECT_FLOAT_EQ(a.vertices()[4].z, 5.0f);
}

TEST(MeshFilter, OwnCopyLeavesTheSharedMeshAlone) {
  Engine eng;
  auto shared = std::make_shared<Mesh>(quad_facing_camera());
  GameObject* a = eng.create_object("a");
  GameObject* b = eng.create_object("b");
  auto* fa = a->add_component<MeshFilter>(shared);
  auto* fb = b->add_component<MeshFilter>(shared);
  Mesh* own = fa->mesh();
  EXPECT_EQ(fa->mesh(), own);  // made once
  // This is a copy of the array: the dent reaches the mesh only through set_vertices().
  auto v = own->vertices();
  v[0].z = -0.5f;  // a dent
  own->set_vertices(v);
  EXPECT_EQ(shared->vertices()[0].z, 0.0f);
  EXPECT_EQ(fb->shared_mesh(), shared);
  EXPECT_NE(own->id(), shared->id());
}

TEST(SkinnedMeshRenderer, BlendShapeWeightsMorphTheDrawnMesh) {
  Engine eng;
  auto base = std::make_shared<Mesh>(quad_facing_camera());
  base->set_normals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
  BlendShape dent{"dent", {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}};
  BlendShape lift{"lift", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}};
  ASSERT_TRUE(base->add_blend_shape(dent));
  ASSERT_TRUE(base->add_blend_shape(lift));
  // One offset for a mesh of four vertices: a shape must have one per vertex to be taken.
  EXPECT_FALSE(base->add_blend_shape({"wrong size", {{0, 0, 0}}, {}}));
  EXPECT_EQ(base->blend_shape_index("lift"), 1);

  auto* r = eng.create_object("car")->add_component<SkinnedMeshRenderer>();
  r->set_shared_mesh(base);
  EXPECT_EQ(r->render_mesh()->vertices()[0], Vec3(-1, -1, 0));
  // Weights are in percent, so 50 adds half of the shape's offsets and 100 the whole of them.
  r->set_blend_shape_weight(0, 50);
  r->set_blend_shape_weight(1, 100);
  r->set_blend_shape_weight(7, 100);  // no such shape: ignored
  EXPECT_FLOAT_EQ(r->get_blend_shape_weight(0), 50);
  EXPECT_FLOAT_EQ(r->get_blend_shape_weight(7), 0);
  // Asked for again after the weights changed, as the morph shows in the mesh this call returns.
  const Mesh* m = r->render_mesh();
  // (-1, -1, 0) plus half of dent's (0, 0, 1) plus all of lift's (0, 1, 0).
  EXPECT_EQ(m->vertices()[0], Vec3(-1, 0, 0.5f));
  EXPECT_EQ(m->vertices()[2], Vec3(1, 2, 0));
  EXPECT_EQ(base->vertices()[0], Vec3(-1, -1, 0));  // the source stays
  // The bounds follow the morph: lift raises the top edge from 1 to 2, out of the source mesh's
  // box.
  EXPECT_GT(m->bounds().max().y, 1.9f);
}

// Every triangle of every primitive winds clockwise seen from outside: its face normal points
// away from the centre and agrees with its vertex normals.
TEST(Primitives, FacesPointOutward) {
  const std::pair<const char*, MeshPtr> shapes[] = {
      {"box", meshes::box({1, 2, 3})},  {"plane", meshes::plane(4, 2)}, {"quad", meshes::quad(2)},
      {"cylinder", meshes::cylinder()}, {"sphere", meshes::sphere()},
  };
  for (const auto& [name, m] : shapes) {
    // Checked first because the loop below uses the indices without testing their range.
    ASSERT_TRUE(m->validate().empty()) << name;
    const auto t = m->triangles();
    const auto& v = m->vertices();
    const auto& n = m->normals();
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
      const Vec3 f = glm::cross(b - a, c - a);
      // Where corners meet in one point the cross product is zero and has no direction, so the
      // strict comparisons below would fail.
      if (glm::length(f) < 1e-8f) continue;  // a sphere's pole
      const Vec3 mid = (a + b + c) / 3.0f;
      // For a solid around the origin, the middle of a triangle is itself an outward direction. A
      // flat shape has no inside, so its facing side is given: up for the plane, -z for the quad.
      const Vec3 out = std::string(name) == "plane"  ? Vec3(0, 1, 0)
                       : std::string(name) == "quad" ? Vec3(0, 0, -1)
                                                     : mid;
      EXPECT_GT(glm::dot(f, out), 0) << name << " triangle " << i / 3;
      // The winding and the stored normals have to agree, or a face could be visible from one side
      // and lit from the other.
      EXPECT_GT(glm::dot(f, n[t[i]]), 0) << name << " triangle " << i / 3;
    }
  }
}

}  // namespace
