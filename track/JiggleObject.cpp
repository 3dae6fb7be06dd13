#include "track/JiggleObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void JiggleObject::Start() {
    rotation = transform().rotation();
}

void JiggleObject::FixedUpdate() {
    engine::Transform* parent = transform().parent();
    // Without a parent there is nothing to lag behind.
    if (!parent) return;
    rotation =
        engine::Quaternion::Lerp(rotation, parent->rotation(), stiffness * engine::Time::fixedDeltaTime());
    transform().setRotation(rotation);
}
