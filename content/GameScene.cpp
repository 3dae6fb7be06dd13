#include "content/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content {

namespace {

void BuildGameScene() {
    // The world, the boats and the screens join here as they are built.
    engine::GameObject::Create("Main Camera");
    engine::GameObject::Create("Directional Light");
}

}  // namespace

void RegisterScenes() { engine::SceneManager::Register(kGameScene, BuildGameScene); }

}  // namespace content
