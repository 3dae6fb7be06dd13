/*
 * Tests two pickers that act on a group's listed children: one leaves a single child active, the
 * other hides a single child. A trial seeds the shared random generator, builds a group, steps one
 * frame so the picker runs, looks at the active flags, then destroys the group and steps again.
 * Seeding has to come before that first step, and fixed seeds make the draws repeatable.
 */
#include "track/SpawnRandomObjects.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "tests/track/PiecesTestWorld.h"
#include "track/SpawnRandomObjectsButOne.h"

namespace pieces_test {
namespace {

using engine::GameObject;

class SpawnRandomTest : public PiecesTest {
  protected:
    // A group with `n` listed children, each active as `startActive` says.
    template <class Picker>
    Picker* Group(int n, bool startActive, std::vector<GameObject*>& out) {
        engine::Engine::BuildScope scope;
        GameObject* g = GameObject::Create("Group");
        auto* pick = g->AddComponent<Picker>();
        for (int i = 0; i < n; ++i) {
            GameObject* c = GameObject::Create("Variant" + std::to_string(i), g);
            c->SetActive(startActive);
            pick->prefabList.emplace_back(c);
            out.push_back(c);
        }
        return pick;
    }
    static int ActiveCount(const std::vector<GameObject*>& objs) {
        int n = 0;
        for (GameObject* o : objs)
            n += o->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(SpawnRandomTest, ExactlyOneVariantShowsAndEveryVariantGetsItsTurn) {
    int shown[4] = {};
    for (uint64_t seed = 1; seed <= 80; ++seed) {
        engine::Random::InitState(seed);
        std::vector<GameObject*> v;
        Group<SpawnRandomObjects>(4, true, v);
        Step(1);
        ASSERT_EQ(ActiveCount(v), 1) << "seed " << seed;
        for (int i = 0; i < 4; ++i)
            shown[i] += v[static_cast<size_t>(i)]->activeSelf() ? 1 : 0;
        engine::Object::Destroy(v[0]->transform().parent()->gameObject());
        Step(1);
    }
    // An even pick would show each variant about 20 times in 80 trials, so more than 5 leaves wide
    // room for chance while still catching a variant that is hardly ever picked.
    for (int n : shown)
        EXPECT_GT(n, 5);
}

TEST_F(SpawnRandomTest, GoneEntriesAreSkippedWithinTenDrawsAndAnAllGoneListShowsNothing) {
    int shownCount = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // Only entry 2 of 3 is left: it shows when one of the first ten draws lands on it.
        engine::Random::InitState(seed);
        // Works out the result in advance by making the picker's own draws, up to kMaxDraws values
        // from 0 to 2, stopping at the first 2. Seeding again afterwards lets the picker start
        // from the same state, so an extra draw inside the picker would break the match.
        bool expected = false;
        for (int i = 0; i < SpawnRandomObjects::kMaxDraws && !expected; ++i)
            expected = engine::Random::Range(0, 3) == 2;
        engine::Random::InitState(seed);
        std::vector<GameObject*> v;
        auto* pick = Group<SpawnRandomObjects>(3, true, v);
        engine::Object::Destroy(v[0]);
        engine::Object::Destroy(v[1]);
        ASSERT_FALSE(pick->prefabList[0].alive());
        Step(1);
        EXPECT_EQ(v[2]->activeSelf(), expected) << "seed " << seed;
        shownCount += expected ? 1 : 0;
        // The group is reached through entry 2, because entries 0 and 1 have been destroyed and
        // their pointers must not be used.
        engine::Object::Destroy(v[2]->transform().parent()->gameObject());
        Step(1);
    }
    // Ten draws all miss entry 2 with a chance of (2/3)^10, under 2 percent, so nearly all of the
    // 40 seeds should show it.
    EXPECT_GT(shownCount, 30);

    std::vector<GameObject*> w;
    auto* gone = Group<SpawnRandomObjects>(2, true, w);
    gone->prefabList = {nullptr, nullptr};
    std::vector<GameObject*> none;
    Group<SpawnRandomObjects>(0, true, none);
    Step(1);
    EXPECT_EQ(ActiveCount(w), 2);  // not listed any more, so left as they were
}

TEST_F(SpawnRandomTest, AllButOneShowAndTheMissingOneVaries) {
    int hidden[3] = {};
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(seed);
        std::vector<GameObject*> v;
        // The children start inactive here, so two active ones prove that this picker switches
        // objects on as well as leaving one off.
        Group<SpawnRandomObjectsButOne>(3, false, v);
        Step(1);
        ASSERT_EQ(ActiveCount(v), 2) << "seed " << seed;
        for (int i = 0; i < 3; ++i)
            hidden[i] += v[static_cast<size_t>(i)]->activeSelf() ? 0 : 1;
        engine::Object::Destroy(v[0]->transform().parent()->gameObject());
        Step(1);
    }
    for (int n : hidden)
        EXPECT_GT(n, 5);
}

}  // namespace
}  // namespace pieces_test
