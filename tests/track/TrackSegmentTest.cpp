/*
 * Tests how a TrackSegment treats its detail holder as the camera comes closer, and when the
 * segment removes itself. The holder is off while the camera is far from the start point, then its
 * local z offset shrinks to zero, shaped by the registered generator's curve if there is one, and
 * after that it stays put. The tests place the camera, step a frame and read the holder or a Ref
 * to the segment.
 */
#include "track/TrackSegment.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/track/PiecesTestWorld.h"

namespace pieces_test {
namespace {

using engine::GameObject;

class TrackSegmentTest : public PiecesTest {
  protected:
    // A segment starting at z 500 and ending at z 556, with two models under its detail holder
    // (one of them switched off).
    TrackSegment* Make() {
        engine::Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Shore");
        go->transform().setPosition({0, 0, 500});
        auto* seg = go->AddComponent<TrackSegment>();
        GameObject* start = GameObject::Create("Start", go);
        GameObject* end = GameObject::Create("End", go);
        end->transform().setLocalPosition({0, 0, 56});
        GameObject* holder = GameObject::Create("Details", go);
        for (const char* n : {"Tree", "Hut"}) {
            GameObject* m = GameObject::Create(n, holder);
            m->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshBuilder::Box({1, 1, 1});
            m->AddComponent<engine::MeshRenderer>()->setSharedMaterial(
                engine::Material::Create("Wakeflip/Lit"));
        }
        // Only the Hut's renderer is switched off; its object stays active, so the batching check
        // can tell the two apart.
        holder->transform().GetChild(1)->gameObject()->GetComponent<engine::MeshRenderer>()->setEnabled(
            false);
        seg->startPoint = &start->transform();
        seg->endPoint = &end->transform();
        seg->detailHolder = &holder->transform();
        return seg;
    }
    static GameObject* Holder(TrackSegment* s) { return s->detailHolder->gameObject(); }
};

TEST_F(TrackSegmentTest, DetailsHideFarAwayRiseAlongTheCurveAndSettle) {
    GenerateTrack* gen = IdleGenerator();
    gen->objectAppearCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);  // half depth at most
    TrackSegment* seg = Make();
    struct Case {
        float cameraZ;
        bool shown;
        float localZ;  // when shown
    };
    // far = 180 before the start (z 320), near = 110 before it (z 390).
    const Case cases[] = {
        {100, false, 0},
        {320, false, 0},
        {321, true, 0.5f * (69.0f / 70.0f) * -7.0f},
        {355, true, 0.25f * -7.0f},
    };
    // The same segment serves all the cases, so they run with the camera moving forward; once the
    // details are up they would no longer follow it.
    for (const Case& c : cases) {
        CameraAtZ(c.cameraZ);
        Step(1);
        EXPECT_EQ(Holder(seg)->activeSelf(), c.shown) << "camera z " << c.cameraZ;
        if (c.shown) {
            EXPECT_NEAR(seg->detailHolder->localPosition().z, c.localZ, 1e-3f) << "camera z " << c.cameraZ;
        }
        EXPECT_FALSE(seg->detailsAreUp());
    }
    CameraAtZ(390);
    Step(1);
    EXPECT_TRUE(seg->detailsAreUp());
    EXPECT_NEAR(seg->detailHolder->localPosition().z, 0.0f, 1e-5f);
    // Risen details are handed to static batching; a switched-off renderer is left out.
    EXPECT_TRUE(seg->detailHolder->GetChild(0)->gameObject()->isStatic);
    EXPECT_FALSE(seg->detailHolder->GetChild(1)->gameObject()->isStatic);

    // Once up they stay put even if the camera falls back.
    CameraAtZ(330);
    // Details still rising would sit at 0.5 * (60 / 70) * -7 = -3 for this camera, so an offset of
    // zero shows that the finished state is kept.
    Step(1);
    EXPECT_NEAR(seg->detailHolder->localPosition().z, 0.0f, 1e-5f);
    EXPECT_TRUE(Holder(seg)->activeSelf());
}

TEST_F(TrackSegmentTest, WithoutAGeneratorDetailsRiseLinearly) {
    // The generator pointer is global, so it is cleared rather than assumed to be empty. The
    // result is then -3.5, twice the -1.75 that the half-depth curve gives at the same spot.
    The::generateTrack = nullptr;
    TrackSegment* seg = Make();
    CameraAtZ(355);  // halfway between far and near
    Step(1);
    EXPECT_NEAR(seg->detailHolder->localPosition().z, 0.5f * -7.0f, 1e-3f);
}

TEST_F(TrackSegmentTest, ASegmentGoesOnceTheCameraIsPastItsEnd) {
    TrackSegment* seg = Make();
    engine::Ref<GameObject> go = seg->gameObject();
    // The end lies at 500 + 56 = 556, so the two camera stops are one unit short of it and one
    // unit past it.
    CameraAtZ(555);
    Step(1);
    ASSERT_TRUE(go);
    CameraAtZ(557);
    Step(1);
    EXPECT_FALSE(go);
}

TEST_F(TrackSegmentTest, AnIncompleteSegmentOnlyWatchesItsEnd) {
    TrackSegment* seg = Make();
    seg->startPoint = nullptr;
    // At this distance a complete segment would hide its details; with no start point to measure
    // from, the holder is left as it was.
    CameraAtZ(100);
    Step(1);
    EXPECT_TRUE(Holder(seg)->activeSelf());  // untouched
    EXPECT_FALSE(seg->detailsAreUp());
}

}  // namespace
}  // namespace pieces_test
