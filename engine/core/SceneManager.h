#pragma once
// Scenes are builder functions registered under a name. Loading happens at the end of the frame: every
// object not marked to survive is destroyed, then the builder makes the new scene.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager {
  public:
    using Builder = std::function<void()>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // Every registered name, sorted.
    static std::vector<std::string> RegisteredNames();
    // Deferred to the end of the current frame. An unknown name logs an error and changes nothing.
    static bool LoadScene(std::string_view name);
    // Loads at once; for the app's first scene and for tests, never from inside a frame's hooks.
    static bool LoadSceneNow(std::string_view name);
    static const std::string& activeSceneName();
    // How many loads have completed since launch.
    static int loadCount();

    // While held, a deferred load stays pending at the end of the frame instead of running; a
    // LoadSceneNow still loads at once (and replaces it). The computer player holds the game's own
    // reload at the end of a run when it loads the next race itself, so the scene is built once.
    static void HoldPendingLoads(bool hold);
    static const std::string& pendingSceneName();

    // Engine internals.
    static bool hasPendingLoad();
    static void RunPendingLoad();
    static void ClearRegistry();
};

class Application {
  public:
    static void Quit();
    static bool isQuitting();
    static void ResetQuit();
    static bool isFocused();
    static bool isPaused();

  private:
    friend class Engine;
    static bool quitting_, focused_, paused_;
};

}  // namespace engine
