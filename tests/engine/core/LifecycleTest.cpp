// Hook order, deferral of Start and destruction, activation rules.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the recorders and the switcher below, so the order of its entries is the order of hook
// calls across different objects, which per-object counters could not show.
std::vector<std::string> gLog;

// Writes "tag:Hook" for each hook it receives. The three counters serve tests that care how often
// a hook ran rather than when.
struct Recorder : Component {
    std::string tag;
    int updates = 0, fixed = 0, late = 0;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void Awake() override { gLog.push_back(tag + ":Awake"); }
    void OnEnable() override { gLog.push_back(tag + ":OnEnable"); }
    void Start() override { gLog.push_back(tag + ":Start"); }
    void Update() override {
        ++updates;
        gLog.push_back(tag + ":Update");
    }
    void FixedUpdate() override {
        ++fixed;
        gLog.push_back(tag + ":FixedUpdate");
    }
    void LateUpdate() override {
        ++late;
        gLog.push_back(tag + ":LateUpdate");
    }
    void OnDisable() override { gLog.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { gLog.push_back(tag + ":OnDestroy"); }
};

class Lifecycle : public testing_support::EngineTest {
  protected:
    // The log is a global and outlives the fixture, so entries left by an earlier test would show
    // up in this one's first Take. Clearing after the base SetUp also drops whatever was logged
    // during it.
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
    }
    // Hands back the log and empties it, so each expectation covers just the hooks since the
    // previous Take. Called for its effect alone, it discards the noise of the setup frames.
    static std::vector<std::string> Take() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, FirstFrameRunsHooksInDocumentedOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    // No frame has run yet: AddComponent itself calls Awake and OnEnable on an active object,
    // while Start waits for the next frame and comes ahead of its first fixed step.
    EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));
    // 1/50 s is one fixed step of 0.02 s.
    Step(1, 0.02f);
    EXPECT_EQ(Take(), (V{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringFrameStartsNextFrame) {
    struct Spawner : Component {
        Recorder* spawned = nullptr;
        void Update() override {
            // The null check limits this to one spawn. Awake and OnEnable run inside this very
            // call, in the middle of the Update pass, which is why they are all the first frame
            // logs.
            if (!spawned) spawned = GameObject::Create("late")->AddComponent<Recorder>("late");
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    Step(1, 0.02f);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(Take(),
              (V{"late:Awake", "late:OnEnable"}));  // no Update or LateUpdate in the frame it was added
    Step(1, 0.02f);
    EXPECT_EQ(Take(), (V{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndTimeScale) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    // A frame of zero length runs Start and one Update but adds no fixed step, so the ten frames
    // below begin with no time carried over. It also accounts for the eleventh update: 1 + 10.
    Step(1, 0.0f);    // starts
    Step(10, 0.05f);  // 0.5 s -> 25 steps
    EXPECT_EQ(r->fixed, 25);
    EXPECT_EQ(r->updates, 11);
    Time::setTimeScale(0.0f);
    Step(10, 0.05f);
    EXPECT_EQ(r->fixed, 25);    // no fixed steps while time stands still
    EXPECT_EQ(r->updates, 21);  // frames go on
    Time::setTimeScale(1.0f);
    // One third of a second over 0.02 s is 16.67, and just the 16 whole steps run.
    Step(1, 2.0f);  // a long stall is capped at a third of a second: 16 steps, not 100
    EXPECT_EQ(r->fixed, 25 + 16);
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndReachesChildren) {
    // Destroys its victim from inside an Update pass, then asks at once whether the object can
    // still be reached.
    struct Killer : Component {
        GameObject* victim = nullptr;
        bool victimAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            Object::Destroy(victim);
            // The Ref is made after Destroy on purpose: the object must stay readable until the
            // frame ends, so code later in the same hook can still use it.
            victimAliveAfterDestroy = Ref<GameObject>(victim).get() != nullptr;
            // The object is gone once this frame ends, so a pointer kept here would dangle in the
            // next Update.
            victim = nullptr;
        }
    };
    auto* parent = GameObject::Create("p");
    parent->AddComponent<Recorder>("p");
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    Ref<GameObject> childRef(child);
    auto* k = GameObject::Create("k")->AddComponent<Killer>();
    // Gets the Start calls and the first full frame over with, so that the log taken after the
    // kill holds one frame alone.
    Step(1);
    Take();
    k->victim = parent;
    // Killer is created last so it updates after the victims; nothing of theirs runs after Destroy.
    Step(1);
    EXPECT_TRUE(k->victimAliveAfterDestroy);
    EXPECT_FALSE(childRef);
    auto log = Take();
    // Switching off goes from parent to child, and OnDestroy then goes from child to parent, so a
    // child's OnDestroy runs before its parent's.
    V expected{"p:Update", "c:Update", "p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"};
    // Update may be in either relative order of objects; check the tail.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(V(log.end() - 4, log.end()), V(expected.end() - 4, expected.end()));
    // Both victims had their Update in this frame, so a missing LateUpdate shows that Destroy
    // takes them out of the remaining passes although the objects still exist.
    for (auto& line : log)
        EXPECT_EQ(line.find("LateUpdate"), std::string::npos) << line;
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    // The delay is in seconds of game time: at 0.45 the object is still there, at 0.45 + 0.1 =
    // 0.55 it has passed 0.5 and is gone. The test looks through the Ref, as the raw pointer must
    // not be used by then.
    Object::Destroy(go, 0.5f);
    Simulate(0.45f);
    EXPECT_TRUE(ref);
    Simulate(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InactiveObjectsNeitherWakeNorUpdate) {
    auto* parent = GameObject::Create("p");
    // Switched off before the child exists, so the child is born under an inactive parent. Its own
    // flag stays on, but activeInHierarchy also takes the parent into account.
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent);
    auto* r = child->AddComponent<Recorder>("c");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Step(3);
    EXPECT_TRUE(Take().empty());
    // The Awake held back since AddComponent runs inside this call, followed by OnEnable, without
    // waiting for a frame.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c:Awake", "c:OnEnable"}));
    // With zero length there is no fixed step, hence no FixedUpdate in the expected list.
    Step(1, 0.0f);
    EXPECT_EQ(Take(), (V{"c:Start", "c:Update", "c:LateUpdate"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"c:OnDisable"}));
    Step(2);
    EXPECT_EQ(r->updates, 1);
    r->setEnabled(false);
    parent->SetActive(true);  // enabled=false: the object wakes, the component stays quiet
    EXPECT_TRUE(Take().empty());
    // OnEnable comes alone this time: Awake ran at the first activation and is not repeated.
    r->setEnabled(true);
    EXPECT_EQ(Take(), (V{"c:OnEnable"}));
}

// Seeded runs rely on who is called within a pass: switched on by a hook, a component later in
// creation order is called in the same pass, an earlier one from the next; switched off, it is not
// called again, and switched off and on again it is called once.
TEST_F(Lifecycle, HooksSwitchingOthersMidPassKeepCreationOrder) {
    // Runs the queued functions from within its own Update, so the switching happens while the
    // pass is under way. Each batch is used for one frame.
    struct Switcher : Component {
        std::vector<std::function<void()>> onUpdate;
        void Update() override {
            gLog.push_back("s:Update");
            for (auto& f : onUpdate)
                f();
            // Emptied after the loop, because clearing inside it would destroy the function being
            // run and invalidate the iteration.
            onUpdate.clear();
        }
    };
    // The order of creation is a, s, c, d, e, f. Only a stands ahead of the switcher, so it is the
    // one the Update pass has already gone by when the switches happen.
    auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
    auto* s = GameObject::Create("s")->AddComponent<Switcher>();
    auto* c = GameObject::Create("c")->AddComponent<Recorder>("c");
    auto* dObj = GameObject::Create("d");
    dObj->AddComponent<Recorder>("d");
    auto* e = GameObject::Create("e")->AddComponent<Recorder>("e");
    auto* fParent = GameObject::Create("fp");
    GameObject::Create("f", fParent)->AddComponent<Recorder>("f");
    // Lets all of them start now, so no Start entry appears in the lists below.
    Step(1, 0.0f);
    a->setEnabled(false);
    dObj->SetActive(false);
    e->setEnabled(false);
    fParent->SetActive(false);
    Step(1, 0.0f);  // the passes drop what went off
    Take();

    s->onUpdate = {[&] { a->setEnabled(true); },   // ahead of the switcher: from LateUpdate on
                   [&] { c->setEnabled(false); },  // behind: not called any more
                   [&] { dObj->SetActive(true); },  // behind: called in this pass
                   [&] {                            // off and on again: called once
                       e->setEnabled(true);
                       e->setEnabled(false);
                       e->setEnabled(true);
                   },
                   [&] { fParent->SetActive(true); }};  // a whole subtree behind: called too
    Step(1, 0.0f);
    // a misses Update but gets LateUpdate, since that pass begins after it was switched on. e logs
    // three switches yet a single Update, so coming back on must not enter it in the pass twice.
    EXPECT_EQ(Take(), (V{"s:Update", "a:OnEnable", "c:OnDisable", "d:OnEnable", "e:OnEnable", "e:OnDisable",
                         "e:OnEnable", "f:OnEnable", "d:Update", "e:Update", "f:Update", "a:LateUpdate",
                         "d:LateUpdate", "e:LateUpdate", "f:LateUpdate"}));
    s->onUpdate = {[&] { c->setEnabled(true); }};
    Step(1, 0.02f);
    // c has no FixedUpdate here: the fixed step runs before the Update pass in which it is
    // switched on. Standing behind the switcher, it still gets Update in this frame.
    EXPECT_EQ(Take(), (V{"a:FixedUpdate", "d:FixedUpdate", "e:FixedUpdate", "f:FixedUpdate", "a:Update",
                         "s:Update", "c:OnEnable", "c:Update", "d:Update", "e:Update", "f:Update", "a:LateUpdate",
                         "c:LateUpdate", "d:LateUpdate", "e:LateUpdate", "f:LateUpdate"}));
    // Two frames of preparation and the last one make three; in the frame that switched it off it
    // was not called.
    EXPECT_EQ(c->updates, 3);
}

TEST_F(Lifecycle, BuildScopeWakesAfterFieldsAreSet) {
    // Copies in Awake what it can see at that moment. A seenInAwake of 0 would mean Awake ran
    // before the builder set the speed, and -1 that it never ran.
    struct Configured : Component {
        int speed = 0;
        int seenInAwake = -1;
        Vector3 posInAwake;
        void Awake() override {
            seenInAwake = speed;
            posInAwake = transform().position();
        }
    };
    ObjectTemplate tmpl("Boat", [] {
        auto* go = GameObject::Create();
        // Speed is set after AddComponent returns, and a plain AddComponent would have called
        // Awake by then. Inside a template the wake-up has to wait until the builder is done and
        // the pose is applied.
        go->AddComponent<Configured>()->speed = 7;
        return go;
    });
    GameObject* boat = tmpl.Instantiate(Vector3(1, 2, 3), Quaternion::identity());
    auto* c = boat->GetComponent<Configured>();
    // The builder gives no name, so the object takes the template's.
    EXPECT_EQ(boat->name, "Boat");
    EXPECT_EQ(c->seenInAwake, 7);
    EXPECT_EQ(c->posInAwake, Vector3(1, 2, 3));

    // Under a parent and without a pose, the builder's local pose holds.
    auto* holder = GameObject::Create("Holder");
    holder->transform().setPosition({10, 0, 0});
    ObjectTemplate offset("Flag", [] {
        auto* go = GameObject::Create();
        go->transform().setLocalPosition({0, 1, 0});
        return go;
    });
    // The holder sits at x = 10 and the builder's local offset is y = 1, which gives the world
    // position (10, 1, 0).
    GameObject* flag = offset.Instantiate(holder);
    EXPECT_EQ(flag->transform().parent(), &holder->transform());
    EXPECT_EQ(flag->transform().localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(flag->transform().position(), Vector3(10, 1, 0));
    // A pose passed along with a parent is in world space: the result stays at (0, 0, 5) and is
    // not moved by the holder to (10, 0, 5).
    EXPECT_EQ(offset.Instantiate(Vector3(0, 0, 5), Quaternion::identity(), holder)->transform().position(),
              Vector3(0, 0, 5));
}

TEST_F(Lifecycle, SceneLoadKeepsOnlySurvivors) {
    int builds = 0;
    SceneManager::Register("Game", [&] {
        ++builds;
        GameObject::Create("sceneObject")->AddComponent<Recorder>("s");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Game"));
    auto* keeper = GameObject::Create("bridge");
    Object::DontDestroyOnLoad(keeper);
    // Holds the object of the first build. The rebuilt scene makes another with the same name, so
    // Find alone could not tell the old one from the new.
    Ref<GameObject> first(GameObject::Find("sceneObject"));
    ASSERT_TRUE(first);
    // A name that was not registered is refused at the call, and the running scene is left as it
    // is.
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    EXPECT_TRUE(SceneManager::LoadScene("Game"));
    EXPECT_TRUE(first);  // deferred to the end of the frame
    Step(1);
    EXPECT_FALSE(first);
    // One build from LoadSceneNow, which runs during the call, and one from the deferred load.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    EXPECT_NE(GameObject::Find("bridge"), nullptr);
    EXPECT_NE(GameObject::Find("sceneObject"), nullptr);
}

TEST_F(Lifecycle, AHeldLoadWaitsUntilReleasedOrLoadedAtOnce) {
    int builds = 0;
    SceneManager::Register("Game", [&] { ++builds; });
    // Adds 100 where the other builder adds 1, so the sum tells which of them ran and how often:
    // 101 is one build of each.
    SceneManager::Register("Other", [&] { builds += 100; });
    SceneManager::HoldPendingLoads(true);
    ASSERT_TRUE(SceneManager::LoadScene("Game"));
    Step(3);
    EXPECT_EQ(builds, 0) << "held at the end of every frame";
    EXPECT_EQ(SceneManager::pendingSceneName(), "Game");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Game"));
    EXPECT_EQ(builds, 1) << "a load at once goes ahead and stands for the held one";
    EXPECT_TRUE(SceneManager::pendingSceneName().empty());
    Step(1);
    EXPECT_EQ(builds, 1);

    // The hold from above is still on, as LoadSceneNow did not lift it, so this load waits as
    // well.
    ASSERT_TRUE(SceneManager::LoadScene("Other"));
    Step(1);
    EXPECT_EQ(builds, 1);
    SceneManager::HoldPendingLoads(false);
    Step(1);
    EXPECT_EQ(builds, 101) << "released, it runs at the end of the next frame";
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
}

TEST_F(Lifecycle, PauseAndFocusReachActiveComponents) {
    struct Watcher : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    };
    auto* w = GameObject::Create("w")->AddComponent<Watcher>();
    auto* hidden = GameObject::Create("h");
    auto* wh = hidden->AddComponent<Watcher>();
    hidden->SetActive(false);
    // No frame is stepped in this test: the hooks run inside these calls, so the order of the
    // calls is the order seen.
    Engine::Get().SetApplicationFocused(false);
    Engine::Get().SetApplicationPaused(true);
    Engine::Get().SetApplicationPaused(false);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"blur", "pause", "resume"}));
    EXPECT_TRUE(wh->seen.empty());
}

TEST_F(Lifecycle, InvokeRepeatingRunsOnGameTimeUntilCancelled) {
    struct Bot : Component {
        int changes = 0;
        void Awake() override {
            // Ties the name to a function. Awake runs inside AddComponent, so the name is known
            // before InvokeRepeating asks for it.
            RegisterInvokable("ChangeDir", [this] { ++changes; });
        }
    };
    auto* bot = GameObject::Create("bot")->AddComponent<Bot>();
    // First the delay, then the interval, both in game time.
    bot->InvokeRepeating("ChangeDir", 0.5f, 0.25f);
    EXPECT_TRUE(bot->IsInvoking("ChangeDir"));
    Simulate(0.49f);
    EXPECT_EQ(bot->changes, 0);
    Simulate(0.52f);  // t = 1.01: fired at 0.5, 0.75, 1.0
    EXPECT_EQ(bot->changes, 3);
    Time::setTimeScale(0.0f);
    Simulate(1.0f);
    EXPECT_EQ(bot->changes, 3);
    // Time has to run again before the cancel is tested: without the cancel, the second below
    // would fire at 1.25, 1.5, 1.75 and 2.0.
    Time::setTimeScale(1.0f);
    bot->CancelInvoke("ChangeDir");
    Simulate(1.0f);
    EXPECT_EQ(bot->changes, 3);
    EXPECT_FALSE(bot->IsInvoking());
    bot->Invoke("Missing", 0.1f);  // unknown names are logged and ignored
    EXPECT_FALSE(bot->IsInvoking());
}

TEST_F(Lifecycle, RefsReadAsNoneAfterDestruction) {
    auto* go = GameObject::Create("coin");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // A Ref to the base type made from a derived one follows the same object and must turn empty
    // together with it.
    Ref<Component> base = ref;
    EXPECT_TRUE(ref.alive());
    // From here the two questions differ: alive() is false as soon as Destroy is called, while the
    // Ref itself tests true until the frame ends.
    Object::Destroy(r);
    EXPECT_FALSE(ref.alive());  // going
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Engine::Get().componentCount(), 0u);
}

}  // namespace
