/*
 * Adds up frame time and, past the limit, destroys the whole object, not just this component.
 */
#include "camera/DestroyAfterTime.h"

#include "engine/core/Time.h"

void DestroyAfterTime::Update() {
    if (isDestroying() || gameObject()->isDestroying()) return;
    t += useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (t > time) engine::Object::Destroy(gameObject());
}
