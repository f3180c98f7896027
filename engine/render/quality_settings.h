#pragma once
// How much the renderer draws, chosen by the player (graphics quality in the settings) or a run
// option. The default level keeps a level inside the frame budget on a software renderer.
#include <string>

namespace engine {

struct QualitySettings {
    enum Level { Low = 0, Medium = 1, High = 2 };
    static constexpr int kLevelCount = 3;

    // Scales every MeshRenderer::Lod distance: below 1 the simpler stand-ins come nearer.
    static inline float lodBias = 1.0f;
    // Objects that end wholly beyond this share of the distance where the fog hides everything
    // are left out (1: just where nothing of them would show; lower cuts sooner, into the haze).
    static inline float fogCullShare = 1.0f;
    // The 3D scene is drawn at this share of the window's width and height and scaled up; the
    // UI stays sharp. 1 on screenshots and offscreen targets.
    static inline float resolutionScale = 1.0f;
    // Skies (the background queue) are worked out at this share of the view's width and height
    // and spread over it; 1 draws them at full resolution.
    static inline float skyResolution = 0.25f;

    static int level() { return level_; }
    static void SetLevel(int level);
    static const char* Name(int level);

private:
    static inline int level_ = Medium;
};

}  // namespace engine
