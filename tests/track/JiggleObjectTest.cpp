// A hanging part follows its parent's turns with a lag set by its stiffness.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "track/JiggleObject.h"

using engine::GameObject;
using engine::Quaternion;

namespace {

class JiggleObjectTest : public testing_support::EngineTest {};

// The fraction is stiffness times the step of 0.02: 15 gives 0.3 and 5 gives 0.1, while 100 gives
// 2, which has to stop at 1 so that the flag does not overshoot.
TEST_F(JiggleObjectTest, LagsBehindItsParentByStiffnessTimesStep) {
    struct Case {
        float stiffness;
        float firstStepFraction;  // of the parent's turn taken in the first fixed step
    } cases[] = {{15, 0.3f}, {5, 0.1f}, {0, 0.0f}, {100, 1.0f}};
    engine::Time::setFixedDeltaTime(0.02f);
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("Mast");
        GameObject* flag = GameObject::Create("Flag", parent);
        auto* jiggle = flag->AddComponent<JiggleObject>();
        jiggle->stiffness = c.stiffness;
        Step(1, 0.001f);  // starts, no fixed step yet
        Quaternion turned = Quaternion::Euler(0, 90, 0);
        parent->transform().setRotation(turned);
        // Together with the 0.001 already passed this makes 0.021 s, enough for one fixed step but
        // not for two.
        Step(1, 0.02f);
        Quaternion expected = Quaternion::Lerp(Quaternion::identity(), turned, c.firstStepFraction);
        EXPECT_NEAR(Quaternion::Angle(flag->transform().rotation(), expected), 0.0f, 0.5f)
            << "stiffness " << c.stiffness;
        // At stiffness 5 each step leaves 0.9 of the gap, so after 100 steps far less than 0.01
        // degrees remains.
        Step(100, 0.02f);
        float left = Quaternion::Angle(flag->transform().rotation(), turned);
        if (c.stiffness > 0)
            EXPECT_NEAR(left, 0.0f, 0.5f) << "caught up, stiffness " << c.stiffness;
        else
            EXPECT_NEAR(left, 90.0f, 0.5f) << "a stiffness of 0 never follows";
        // Destroying the mast takes the flag with it, and the step clears both before the next
        // case.
        engine::Object::Destroy(parent);
        Step(1);
    }
}

}  // namespace
