#include "engine/gui/gui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gui/gui_draw_data.h"
#include "engine/input/input.h"
#include "engine/render/backend.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"

namespace engine {
namespace {

constexpr int kDefaultFontSize = 13;
// Loaded sizes; a label picks the smallest at least as large as it asks for, so glyphs are only
// ever scaled down a little and stay sharp.
constexpr float kFontSizes[] = {13.0f, 24.0f, 48.0f};
// Above every canvas.
constexpr int kOverlayOrder = 1 << 30;
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};

constexpr ImGuiWindowFlags kWindowFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav;

struct Area {
    GUIRect rect;  // absolute
    bool child = false;
    size_t rowBase = 0;
};

struct Row {
    bool first = true;
};

struct GuiState {
    ImGuiContext* context = nullptr;
    std::shared_ptr<Texture> atlas;
    std::vector<std::pair<float, ImFont*>> fonts;
    bool installed = false;
    bool inPass = false;
    bool unbalancedLogged = false;
    int areaCounter = 0;
    int controlCounter = 0;
    std::vector<Area> areas;
    std::vector<Row> rows;
    std::vector<GUILabelInfo> labels, lastLabels;
    std::vector<GUISliderInfo> sliders, lastSliders;
    bool wantsPointer = false;
    DrawList2D picture;
    int pictureWidth = 0, pictureHeight = 0;
    bool drawPicture = true;
    bool frameOpen = false;     // the immediate-mode frame of this pass has begun
    bool fontsBuilt = false;    // the glyph atlas: made for the first frame or picture
    bool activeAtEnd = false;   // an item was active when the last frame that began ended
};

GuiState& guiState() {
    static GuiState s;
    return s;
}

glm::vec2 areaOrigin() {
    const GuiState& s = guiState();
    return s.areas.empty() ? glm::vec2(0.0f) : glm::vec2(s.areas.back().rect.x, s.areas.back().rect.y);
}

GUIRect toAbsolute(const GUIRect& r) {
    glm::vec2 o = areaOrigin();
    return {r.x + o.x, r.y + o.y, r.width, r.height};
}

size_t rowBase() {
    const GuiState& s = guiState();
    return s.areas.empty() ? 0 : s.areas.back().rowBase;
}

// Places the next widget beside the previous one when inside a horizontal row.
void beforeItem() {
    GuiState& s = guiState();
    if (s.rows.size() <= rowBase()) return;
    Row& row = s.rows.back();
    if (!row.first) ImGui::SameLine();
    row.first = false;
}

ImFont* fontFor(float px) {
    const auto& fonts = guiState().fonts;
    for (const auto& [size, font] : fonts)
        if (size >= px) return font;
    return fonts.back().second;
}

float effectiveSize(int fontSize) { return fontSize > 0 ? float(fontSize) : float(kDefaultFontSize); }

void drawText(const GUIRect& abs, const std::string& text, const GUIStyle& style) {
    float size = effectiveSize(style.fontSize);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 lo(abs.x, abs.y), hi(abs.xMax(), abs.yMax());
    dl->PushClipRect(lo, hi, true);
    const ImU32 colour = ImGui::ColorConvertFloat4ToU32({style.color.r, style.color.g, style.color.b, style.color.a});
    const float wrap = style.wordWrap ? abs.width : 0.0f;
    dl->AddText(fontFor(size), size, lo, colour, text.data(), text.data() + text.size(), wrap);
    dl->PopClipRect();
}

void recordLabel(const GUIRect& abs, const std::string& text, const GUIStyle& style) {
    guiState().labels.push_back({text, abs, int(effectiveSize(style.fontSize)), style.color});
}

float slider(const char* id, float value, float min, float max, float width) {
    GuiState& s = guiState();
    ImGui::PushID(s.controlCounter++);
    ImGui::SetNextItemWidth(width > 0 ? width : -FLT_MIN);
    float v = value;
    // No text on the bar, and no rounding of the value to a display format.
    bool changed = ImGui::SliderFloat(id, &v, min, max, "", ImGuiSliderFlags_NoRoundToFormat);
    ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    ImGui::PopID();
    float result = changed ? v : value;
    s.sliders.push_back({{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, result, min, max});
    return result;
}

void logUnbalanced(const char* what) {
    GuiState& s = guiState();
    if (s.unbalancedLogged) return;
    s.unbalancedLogged = true;
    Debug::LogError(std::string("GUI: ") + what);
}

void closeRowsDownTo(size_t base) {
    GuiState& s = guiState();
    while (s.rows.size() > base) {
        ImGui::EndGroup();
        s.rows.pop_back();
    }
}

void ensureFonts();

// The immediate-mode frame of this pass: at the pass's start when its picture is drawn; when
// nobody looks, at the first widget, so a pass in which no behaviour draws any costs nothing.
void startFrame() {
    GuiState& s = guiState();
    s.frameOpen = true;
    ImGui::SetCurrentContext(s.context);
    ensureFonts();
    ImGuiIO& io = ImGui::GetIO();
    float w = float(std::max(0, Screen::width())), h = float(std::max(0, Screen::height()));
    io.DisplaySize = ImVec2(w, h);
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    glm::vec2 m = Input::mousePosition();
    io.MousePos = ImVec2(m.x, h - m.y);
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b);
    ImGui::NewFrame();
    // Widgets outside any area live in one invisible window over the whole screen.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
    ImGui::Begin("##gui_screen", nullptr, kWindowFlags | ImGuiWindowFlags_NoBringToFrontOnFocus);
}

void beginPass() {
    GuiState& s = guiState();
    if (!s.installed || s.inPass) return;
    s.labels.clear();
    s.sliders.clear();
    s.areas.clear();
    s.rows.clear();
    s.areaCounter = 0;
    s.controlCounter = 0;
    s.unbalancedLogged = false;
    s.frameOpen = false;
    s.inPass = true;
    if (s.drawPicture) startFrame();
}

// Inside a pass, with its frame begun.
bool open() {
    GuiState& s = guiState();
    if (!s.inPass) return false;
    if (!s.frameOpen) startFrame();
    return true;
}

void endPass() {
    GuiState& s = guiState();
    if (!s.inPass) return;
    // An item active at the end of the last frame stays so until a frame without it has run.
    if (!s.frameOpen && s.activeAtEnd) startFrame();
    if (!s.frameOpen) {
        s.wantsPointer = false;
        s.picture = {};
        s.lastLabels.swap(s.labels);
        s.lastSliders.swap(s.sliders);
        s.inPass = false;
        return;
    }
    if (!s.areas.empty()) logUnbalanced("BeginArea without EndArea");
    while (!s.areas.empty()) GUI::EndArea();
    if (!s.rows.empty()) logUnbalanced("BeginHorizontal without EndHorizontal");
    closeRowsDownTo(0);
    ImGui::End();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    s.activeAtEnd = ImGui::IsAnyItemActive();
    s.wantsPointer = s.activeAtEnd ||
                     std::any_of(s.sliders.begin(), s.sliders.end(),
                                 [&](const GUISliderInfo& w) { return w.rect.Contains({mouse.x, mouse.y}); });
    if (s.drawPicture) {
        ImGui::Render();
        s.pictureWidth = int(ImGui::GetIO().DisplaySize.x);
        s.pictureHeight = int(ImGui::GetIO().DisplaySize.y);
        gui_detail::ConvertDrawData(*ImGui::GetDrawData(), float(s.pictureHeight), s.atlas, s.picture);
    } else {
        // The widgets and their answers as ever; no triangles for a picture nobody draws.
        ImGui::EndFrame();
        s.picture = {};
    }
    s.lastLabels.swap(s.labels);
    s.lastSliders.swap(s.sliders);
    s.frameOpen = false;
    s.inPass = false;
}

void buildFonts(ImGuiIO& io) {
    GuiState& s = guiState();
    std::string file;
    for (const char* f : kFontFiles) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(f, ec)) {
            file = f;
            break;
        }
    }
    if (!file.empty()) {
        for (float size : kFontSizes) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            if (ImFont* font = io.Fonts->AddFontFromFileTTF(file.c_str(), size, &cfg)) s.fonts.emplace_back(size, font);
        }
    }
    if (s.fonts.empty()) {
        Debug::LogError("GUI: no TrueType font found, using the built-in bitmap font");
        ImFont* font = io.Fonts->AddFontDefault();
        s.fonts.emplace_back(font->FontSize, font);
    }
    io.FontDefault = s.fonts.front().second;

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Its glyphs are white with coverage as alpha: one byte a pixel is all of it.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    s.atlas = std::make_shared<Texture>();
    s.atlas->name = "gui_font_atlas";
    s.atlas->width = w;
    s.atlas->height = h;
    s.atlas->format = TextureFormat::Alpha8;
    s.atlas->pixels.assign(pixels, pixels + size_t(w) * size_t(h));
    s.atlas->filter = TextureFilter::Linear;
    s.atlas->wrap = TextureWrap::Clamp;
    s.atlas->mipmaps = false;
    io.Fonts->SetTexID(static_cast<ImTextureID>(s.atlas.get()));
    io.Fonts->ClearTexData();
    // The glyphs are built: the font file's copies (one a size) are not needed again.
    io.Fonts->ClearInputData();
}

// The atlas takes a while to rasterize: a run that never draws a widget nor a picture skips it.
void ensureFonts() {
    GuiState& s = guiState();
    if (s.fontsBuilt || !s.context) return;
    s.fontsBuilt = true;
    ImGui::SetCurrentContext(s.context);
    buildFonts(ImGui::GetIO());
}

void fillOverlay(DrawList2D& out, int width, int height) {
    const GuiState& s = guiState();
    glm::vec2 scale(1.0f);
    // A shot of another size than the screen the pass was laid out on still shows it whole.
    if (s.pictureWidth > 0 && s.pictureHeight > 0 && (width != s.pictureWidth || height != s.pictureHeight))
        scale = {float(width) / float(s.pictureWidth), float(height) / float(s.pictureHeight)};
    gui_detail::AppendDrawList(s.picture, scale, out);
}

}  // namespace

void GUI::Install() {
    GuiState& s = guiState();
    if (s.installed) return;
    IMGUI_CHECKVERSION();
    s.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    // Areas place their widgets exactly where the rectangles say.
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0;
    style.WindowRounding = 0;
    s.fontsBuilt = false;

    World::Get().AddHook(FrameHook::GuiBegin, beginPass);
    World::Get().AddHook(FrameHook::GuiEnd, endPass);
    Graphics::AddOverlay({kOverlayOrder, fillOverlay});
    s.installed = true;
}

bool GUI::installed() { return guiState().installed; }

void GUI::SetDrawPicture(bool on) {
    guiState().drawPicture = on;
    // A drawn picture needs the glyphs from its first frame on: made now, not in that frame.
    if (on && guiState().installed) ensureFonts();
}

void GUI::BeginArea(const GUIRect& screenRect) {
    GuiState& s = guiState();
    if (!open()) return;
    GUIRect abs = toAbsolute(screenRect);
    Area area{abs, !s.areas.empty(), s.rows.size()};
    std::string id = "##gui_area" + std::to_string(s.areaCounter++);
    if (area.child) {
        ImGui::SetCursorScreenPos(ImVec2(abs.x, abs.y));
        ImGui::BeginChild(id.c_str(), ImVec2(abs.width, abs.height), false, kWindowFlags);
    } else {
        ImGui::SetNextWindowPos(ImVec2(abs.x, abs.y), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(abs.width, abs.height), ImGuiCond_Always);
        ImGui::Begin(id.c_str(), nullptr, kWindowFlags);
    }
    s.areas.push_back(area);
}

void GUI::EndArea() {
    GuiState& s = guiState();
    if (!open()) return;
    if (s.areas.empty()) {
        logUnbalanced("EndArea without BeginArea");
        return;
    }
    Area area = s.areas.back();
    if (s.rows.size() > area.rowBase) logUnbalanced("BeginHorizontal without EndHorizontal");
    closeRowsDownTo(area.rowBase);
    if (area.child) ImGui::EndChild();
    else ImGui::End();
    s.areas.pop_back();
}

void GUI::Label(const GUIRect& rect, const std::string& text) { Label(rect, text, GUIStyle{}); }

void GUI::Label(const GUIRect& rect, const std::string& text, int fontSize, const glm::vec4& color) {
    GUIStyle style;
    style.fontSize = fontSize;
    style.color = color;
    Label(rect, text, style);
}

void GUI::Label(const GUIRect& rect, const std::string& text, const GUIStyle& style) {
    if (!open()) return;
    GUIRect abs = toAbsolute(rect);
    drawText(abs, text, style);
    recordLabel(abs, text, style);
}

float GUI::HorizontalSlider(const GUIRect& rect, float value, float min, float max) {
    if (!open()) return value;
    GUIRect abs = toAbsolute(rect);
    ImGui::SetCursorScreenPos(ImVec2(abs.x, abs.y));
    return slider("##slider", value, min, max, std::max(abs.width, 1.0f));
}

int GUI::defaultFontSize() { return kDefaultFontSize; }

const std::vector<GUILabelInfo>& GUI::LastFrameLabels() { return guiState().lastLabels; }
const std::vector<GUISliderInfo>& GUI::LastFrameSliders() { return guiState().lastSliders; }

bool GUI::LastFrameHasLabel(const std::string& text) {
    const auto& v = guiState().lastLabels;
    return std::any_of(v.begin(), v.end(), [&](const GUILabelInfo& l) { return l.text == text; });
}

bool GUI::WantsPointer() { return guiState().wantsPointer; }

void GUILayout::BeginHorizontal() {
    GuiState& s = guiState();
    if (!open()) return;
    beforeItem();
    ImGui::BeginGroup();
    s.rows.push_back({});
}

void GUILayout::EndHorizontal() {
    GuiState& s = guiState();
    if (!open()) return;
    if (s.rows.size() <= rowBase()) {
        logUnbalanced("EndHorizontal without BeginHorizontal");
        return;
    }
    ImGui::EndGroup();
    s.rows.pop_back();
}

void GUILayout::Label(const std::string& text, float width) { Label(text, GUIStyle{}, width); }

void GUILayout::Label(const std::string& text, const GUIStyle& style, float width) {
    if (!open()) return;
    beforeItem();
    float size = effectiveSize(style.fontSize);
    float wrap = width > 0 && style.wordWrap ? width : 0.0f;
    ImVec2 extent = fontFor(size)->CalcTextSizeA(size, FLT_MAX, wrap, text.data(), text.data() + text.size());
    ImVec2 p = ImGui::GetCursorScreenPos();
    GUIRect abs{p.x, p.y, width > 0 ? width : extent.x, std::max(extent.y, size)};
    ImGui::Dummy(ImVec2(abs.width, abs.height));
    drawText(abs, text, style);
    recordLabel(abs, text, style);
}

float GUILayout::HorizontalSlider(float value, float min, float max, float width) {
    if (!open()) return value;
    beforeItem();
    return slider("##slider", value, min, max, width);
}

}  // namespace engine
