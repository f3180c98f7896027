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

struct State {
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
State& S() {
    static State s;
    return s;
}
}  // namespace

RenderBackend* Graphics::backend() { return S().backend.get(); }

void Graphics::Prepare(const std::shared_ptr<Mesh>& mesh) {
    if (mesh) S().backend->Prepare(mesh);
}

void Graphics::SetBackend(std::unique_ptr<RenderBackend> b) {
    S().backend = b ? std::move(b) : std::make_unique<NullBackend>();
}

namespace {
void insertOverlay(int id, OverlaySource source) {
    auto& v = S().overlays;
    v.emplace_back(id, std::move(source));
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second.order < b.second.order; });
}
}  // namespace

int Graphics::AddOverlay(OverlaySource source) {
    int id = S().nextId++;
    if (S().visiting) S().pendingAdds.emplace_back(id, std::move(source));
    else insertOverlay(id, std::move(source));
    return id;
}

void Graphics::RemoveOverlay(int id) {
    if (S().visiting) {
        std::erase_if(S().pendingAdds, [id](auto& p) { return p.first == id; });
        S().pendingRemovals.push_back(id);
        return;
    }
    std::erase_if(S().overlays, [id](auto& p) { return p.first == id; });
}

void Graphics::VisitOverlays(const std::function<void(int id, const OverlaySource&)>& visit) {
    State& s = S();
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

const std::vector<std::pair<int, OverlaySource>>& Graphics::overlays() { return S().overlays; }

void Graphics::RegisterShader(const std::string& name, const std::string& vs, const std::string& fs) {
    S().shaders[name] = {vs, fs, ++S().shaderVersion};
}

const Graphics::ShaderSource* Graphics::FindShader(const std::string& name) {
    auto it = S().shaders.find(name);
    return it == S().shaders.end() ? nullptr : &it->second;
}

void Graphics::InstallFrameHook() {
    if (S().frameHook) return;
    S().frameHook = World::Get().AddHook(FrameHook::Render, [] {
        if (S().drawEachFrame) S().backend->RenderFrame(Screen::width(), Screen::height());
    });
}

void Graphics::SetDrawEachFrame(bool on) { S().drawEachFrame = on; }
bool Graphics::drawEachFrame() { return S().drawEachFrame; }

void Graphics::SetTextMeshSource(TextMeshSource source) { S().textSource = std::move(source); }
const Graphics::TextMeshSource& Graphics::textMeshSource() { return S().textSource; }

}  // namespace engine
