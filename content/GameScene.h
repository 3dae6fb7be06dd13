#pragma once
// The one scene the game plays in, "Game", rebuilt after every run.

namespace content {

inline constexpr const char* kGameScene = "Game";

// Registers every scene builder with the engine. Call once at start-up.
void RegisterScenes();

}  // namespace content
