#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
int gNextInstanceId = 1;
}

Object::Object() : slot_(std::make_shared<detail::Slot>()), instanceId_(gNextInstanceId++) {
    slot_->object = this;
}

Object::~Object() {
    slot_->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj || obj->destroying_) return;
    Engine& e = Engine::Get();
    if (delay > 0.0f) {
        e.delayedDestroys_.push_back({Ref<Object>(obj), Time::timeAsDouble() + delay});
        return;
    }
    e.QueueDestroy(obj);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only a root survives on its own; a child goes with its parent, as the hierarchy owns it.
    Transform& root = *obj->transform().root();
    root.gameObject()->dontDestroyOnLoad_ = true;
}

}  // namespace engine
