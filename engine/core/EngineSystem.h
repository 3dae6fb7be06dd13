#pragma once
// A service the frame loop drives (physics, input, sequences, tweens, rendering, audio). Systems run
// in ascending `order` within each phase.

namespace engine {

class Component;
class GameObject;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }

    virtual void BeginFrame() {}           // before Start and the fixed steps: input, window events
    virtual void PhysicsStep(float dt) {}  // after each round of FixedUpdate
    virtual void AfterUpdate() {}          // after Update, before LateUpdate: sequences, tweens
    virtual void Render() {}               // after LateUpdate
    virtual void EndFrame() {}             // after destruction and scene loading

    // Lifecycle notices, so a system can drop what belongs to an object.
    virtual void OnDeactivated(GameObject* go) {}       // go stopped being active in the hierarchy
    virtual void OnComponentDestroyed(Component* c) {}  // just before c is freed
    virtual void OnGameObjectDestroyed(GameObject* go) {}
    virtual void OnSceneUnloaded() {}
};

}  // namespace engine
