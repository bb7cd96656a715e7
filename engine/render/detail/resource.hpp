// Bookkeeping shared by the CPU-side assets (textures, meshes, shaders): a process-wide unique id
// for each, a look-up from id to the live object (so a device or a material holding only an id
// never touches a destroyed asset), and a notice to the devices when one dies so that its GPU
// copy is freed.
#pragma once

#include <cstdint>

namespace engine::detail {

enum class ResourceKind { Texture, Mesh, Shader };

std::uint64_t next_resource_id();

// Devices subscribe to learn of destroyed assets; the token unsubscribes.
using ResourceDestroyedFn = void (*)(void* context, ResourceKind kind, std::uint64_t id);
int subscribe_resource_destroyed(ResourceDestroyedFn fn, void* context);
void unsubscribe_resource_destroyed(int token);
void notify_resource_destroyed(ResourceKind kind, std::uint64_t id);

}  // namespace engine::detail
