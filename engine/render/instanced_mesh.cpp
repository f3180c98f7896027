#include "engine/render/instanced_mesh.h"

#include <atomic>
#include <cmath>

namespace engine {

std::uint64_t MeshInstances::NextVersion() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void MeshInstances::Defer(std::function<void(std::vector<MeshInstance>&)> make) {
    std::vector<MeshInstance>().swap(items);
    maker_ = std::move(make);
    Touch();
}

void MeshInstances::realize() {
    // Taken out first: the maker may read this set again.
    auto make = std::move(maker_);
    maker_ = nullptr;
    items.clear();
    make(items);
    Touch();
}

RR_REGISTER(InstancedMeshRenderer) {}

Bounds InstancesBounds(const Bounds& mesh, const std::vector<MeshInstance>& items) {
    if (items.empty()) return {};
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshInstance& it : items) {
        const float c = std::cos(it.yaw), s = std::sin(it.yaw);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 p = (mesh.center + mesh.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1)) *
                                it.scale;
            const glm::vec3 w = it.position + glm::vec3(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds InstancedMeshRenderer::bounds() const {
    if (instances) instances->Realize();
    if (!mesh || !instances || instances->items.empty()) return {transform()->position(), glm::vec3(0.0f)};
    const Bounds local = InstancesBounds(mesh->bounds(), instances->items);
    return TransformedBounds(local, transform()->localToWorldMatrix());
}

}  // namespace engine
