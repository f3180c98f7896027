#pragma once
// Start-up and shut-down of one run: settings, data folder, logs, store, scenes, input.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunOptions {
    std::string dataDir;                 // empty: the default data folder
    std::string settingsFile;            // --settings
    std::vector<std::string> assignments;  // --set key=value, in order
    bool headless = false;
    bool verbose = false;                // debug lines on standard error too
    // Nobody watches (autoplay): no layout pass without a pointer, no immediate-mode picture.
    bool unobserved = false;
};

class Runtime {
public:
    // Returns false when start-up cannot go on (a --set that does not parse); the reason is logged.
    static bool Init(const RunOptions& options);
    static void Shutdown();
    // Runs frames of fixed length until the app quits, `maxSeconds` of frame time pass, or a
    // stop signal arrives. Returns the number of frames run.
    // Headless frames run far faster than real time; while a web request is out, sleep one
    // frame step so replies (even a refused connection on a busy machine) land in the game
    // second they would on a device. The same while the SDK stand-ins' thread has work.
    static void KeepPaceWithTheNetwork(double frameDt);
    static long RunHeadless(double frameDt, std::optional<double> maxSeconds);
    static void RequestStop();
};

}  // namespace app
