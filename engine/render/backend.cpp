#include "engine/render/backend.h"

#include <algorithm>
#include <map>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {
namespace {
class NullBackend final : public RenderBackend {
public:
    bool drawsPixels() const override { return false; }
    void RenderFrame(int, int) override {}
    std::vector<std::uint8_t> ReadPixels(int& w, int& h) override {
        w = h = 0;
        return {};
    }
};

struct BackendState {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
    std::vector<std::pair<int, OverlaySource>> overlays;
    int visiting = 0;
    std::vector<std::pair<int, OverlaySource>> pendingAdds;
    std::vector<int> pendingRemovals;
    int nextId = 1;
    std::map<std::string, Graphics::ShaderSource> shaders;
    std::uint64_t shaderVersion = 0;
    int frameHook = 0;
    bool drawEachFrame = true;
    Graphics::TextMeshSource textSource;
};
BackendState& backendState() {
    static BackendState s;
    return s;
}
}  // namespace

RenderBackend* Graphics::backend() { return backendState().backend.get(); }

void Graphics::Prepare(const std::shared_ptr<Mesh>& mesh) {
    if (mesh) backendState().backend->Prepare(mesh);
}

void Graphics::SetBackend(std::unique_ptr<RenderBackend> b) {
    backendState().backend = b ? std::move(b) : std::make_unique<NullBackend>();
}

namespace {
void insertOverlay(int id, OverlaySource source) {
    auto& v = backendState().overlays;
    v.emplace_back(id, std::move(source));
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second.order < b.second.order; });
}
}  // namespace

int Graphics::AddOverlay(OverlaySource source) {
    int id = backendState().nextId++;
    if (backendState().visiting) backendState().pendingAdds.emplace_back(id, std::move(source));
    else insertOverlay(id, std::move(source));
    return id;
}

void Graphics::RemoveOverlay(int id) {
    if (backendState().visiting) {
        std::erase_if(backendState().pendingAdds, [id](auto& p) { return p.first == id; });
        backendState().pendingRemovals.push_back(id);
        return;
    }
    std::erase_if(backendState().overlays, [id](auto& p) { return p.first == id; });
}

void Graphics::VisitOverlays(const std::function<void(int id, const OverlaySource&)>& visit) {
    BackendState& s = backendState();
    ++s.visiting;
    for (const auto& [id, source] : s.overlays) {
        if (std::find(s.pendingRemovals.begin(), s.pendingRemovals.end(), id) != s.pendingRemovals.end()) continue;
        if (source.fill) visit(id, source);
    }
    if (--s.visiting > 0) return;
    for (int id : s.pendingRemovals) std::erase_if(s.overlays, [id](auto& p) { return p.first == id; });
    s.pendingRemovals.clear();
    for (auto& [id, source] : s.pendingAdds) insertOverlay(id, std::move(source));
    s.pendingAdds.clear();
}

const std::vector<std::pair<int, OverlaySource>>& Graphics::overlays() { return backendState().overlays; }

void Graphics::RegisterShader(const std::string& name, const std::string& vs, const std::string& fs) {
    backendState().shaders[name] = {vs, fs, ++backendState().shaderVersion};
}

const Graphics::ShaderSource* Graphics::FindShader(const std::string& name) {
    auto it = backendState().shaders.find(name);
    return it == backendState().shaders.end() ? nullptr : &it->second;
}

void Graphics::InstallFrameHook() {
    if (backendState().frameHook) return;
    backendState().frameHook = World::Get().AddHook(FrameHook::Render, [] {
        if (backendState().drawEachFrame) backendState().backend->RenderFrame(Screen::width(), Screen::height());
    });
}

void Graphics::SetDrawEachFrame(bool on) { backendState().drawEachFrame = on; }
bool Graphics::drawEachFrame() { return backendState().drawEachFrame; }

void Graphics::SetTextMeshSource(TextMeshSource source) { backendState().textSource = std::move(source); }
const Graphics::TextMeshSource& Graphics::textMeshSource() { return backendState().textSource; }

}  // namespace engine
