// Searches by type and the per-hook passes: both keep their own lists of components, which must
// follow every addition and destruction and keep creation order.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct Base : Component {
    int id = 0;
};
struct Derived : Base {};
// Component is not the first base, so the cast moves the pointer: a list that kept the Component
// address would hand out the wrong object.
struct Payload {
    double pad[3] = {1, 2, 3};
    virtual ~Payload() = default;
};
struct Mixed : Payload, Base {};

std::vector<int> Ids(const std::vector<Base*>& found) {
    std::vector<int> ids;
    for (Base* b : found)
        ids.push_back(b->id);
    return ids;
}

class FindByType : public testing_support::EngineTest {};

// Errors logged while it lives.
struct ErrorCount {
    ErrorCount() : id(Log::Subscribe([this](LogLevel level, const std::string&) { count += level == LogLevel::Error; })) {}
    ~ErrorCount() { Log::Unsubscribe(id); }
    ErrorCount(const ErrorCount&) = delete;
    ErrorCount& operator=(const ErrorCount&) = delete;
    int count = 0;
    int id;
};

TEST_F(FindByType, ListsFollowAdditionsAndDestructionInCreationOrder) {
    Engine& e = Engine::Get();
    auto add = [](auto* c, int id) {
        c->id = id;
        return c;
    };
    add(GameObject::Create("a")->AddComponent<Base>(), 1);
    add(GameObject::Create("b")->AddComponent<Mixed>(), 2);
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>()), (std::vector<int>{1, 2}));  // builds the list

    GameObject* c = GameObject::Create("c");
    Derived* d = add(c->AddComponent<Derived>(), 3);
    Mixed* m = add(GameObject::Create("d")->AddComponent<Mixed>(), 4);
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(e.FindObjectsOfType<Mixed>().back(), m);
    EXPECT_EQ(static_cast<Payload*>(e.FindObjectsOfType<Mixed>().back())->pad[2], 3.0);
    EXPECT_EQ(e.FindObjectOfType<Derived>(), d);

    // Destroyed: gone at once from searches, and from the lists once freed.
    Object::Destroy(c);
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 4}));
    Step();
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>(true)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(e.FindObjectOfType<Derived>(true), nullptr);

    // Inactive objects only with includeInactive.
    GameObject* off = GameObject::Create("off");
    add(off->AddComponent<Base>(), 5);
    off->SetActive(false);
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>(true)), (std::vector<int>{1, 2, 4, 5}));

    // A lone component destroyed leaves its object and the other components in place.
    GameObject* pair = GameObject::Create("pair");
    Base* first = add(pair->AddComponent<Base>(), 6);
    add(pair->AddComponent<Derived>(), 7);
    Object::Destroy(first);
    Step();
    ASSERT_EQ(pair->components().size(), 1u);
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 4, 7}));

    e.Reset();
    EXPECT_TRUE(e.FindObjectsOfType<Base>(true).empty());
    add(GameObject::Create("fresh")->AddComponent<Derived>(), 8);
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>()), (std::vector<int>{8}));
}

struct UpdateOnly : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// Counts in a static, so the count can be read after the component is freed.
struct Doomed : Component {
    static inline int updates = 0;
    void Update() override { ++updates; }
};
struct LateOnly : Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};
// Overrides FixedUpdate only, and makes a new UpdateOnly in its first one.
struct Spawner : Component {
    int fixed = 0;
    UpdateOnly* spawned = nullptr;
    void FixedUpdate() override {
        if (++fixed == 1) spawned = GameObject::Create("spawned")->AddComponent<UpdateOnly>();
    }
};

TEST_F(FindByType, HookPassesKeepCallingOverriddenHooksAfterOthersDropOut) {
    auto* u = GameObject::Create("u")->AddComponent<UpdateOnly>();
    auto* l = GameObject::Create("l")->AddComponent<LateOnly>();
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    GameObject* doomed = GameObject::Create("doomed");
    Doomed::updates = 0;
    doomed->AddComponent<Doomed>();
    Step(1, 0.02f);  // one fixed step per frame
    EXPECT_EQ(u->updates, 1);
    EXPECT_EQ(l->lates, 1);
    EXPECT_EQ(s->fixed, 1);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(s->spawned->updates, 0);  // added during the frame: starts on the next
    Object::Destroy(doomed);
    Step(4, 0.02f);
    EXPECT_EQ(u->updates, 5);
    EXPECT_EQ(l->lates, 5);
    EXPECT_EQ(s->fixed, 5);
    EXPECT_EQ(s->spawned->updates, 4);
    EXPECT_EQ(Doomed::updates, 1);  // nothing once destroyed
    // A disabled component is skipped but stays in its pass.
    u->setEnabled(false);
    Step(1, 0.02f);
    EXPECT_EQ(u->updates, 5);
    u->setEnabled(true);
    Step(1, 0.02f);
    EXPECT_EQ(u->updates, 6);
}

// Hooks known unused at AddComponent never join their pass; an override anywhere between the class
// and Component, or one the engine cannot name, must still be called.
struct CountsFixed : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
struct InheritsFixed : CountsFixed {};
class HidesLate : public Component {
  public:
    int lates = 0;

  private:
    void LateUpdate() override { ++lates; }
};
static_assert(engine::detail::kInheritsUpdate<InheritsFixed>);
static_assert(!engine::detail::kInheritsFixedUpdate<InheritsFixed>);
static_assert(!engine::detail::kInheritsLateUpdate<HidesLate>);
static_assert(engine::detail::kInheritsFixedUpdate<HidesLate>);

// The end-of-frame pass frees exactly what was marked, whatever order it was destroyed in, and
// what its destruction hooks add or destroy; the live lists keep creation order.
struct AddsOnDestroy : Base {
    GameObject* victim = nullptr;
    void OnDestroy() override {
        add(gameObject()->AddComponent<Base>(), 99);  // added while the pass runs
        if (victim) Object::Destroy(victim);
    }
    static void add(Base* b, int id) { b->id = id; }
};

TEST_F(FindByType, FreeingFollowsMarksInAnyOrderAndKeepsCreationOrder) {
    Engine& e = Engine::Get();
    // Each list is expected to hold exactly what it is told to lose; a search of it is the
    // fallback, and says so.
    ErrorCount errors;
    (void)e.FindObjectsOfType<Derived>(true);  // a list made before anything below
    std::vector<GameObject*> gos;
    for (int i = 0; i < 6; ++i) {
        gos.push_back(GameObject::Create("o" + std::to_string(i)));
        gos.back()->AddComponent<Base>()->id = i;
    }
    GameObject* child = GameObject::Create("child", gos[1]);
    child->AddComponent<Base>()->id = 10;
    auto* hook = gos[4]->AddComponent<AddsOnDestroy>();
    hook->id = 40;
    hook->victim = gos[5];
    Object::Destroy(gos[3]);
    Object::Destroy(child);
    Object::Destroy(gos[0]);
    Object::Destroy(gos[4]->GetComponent<Base>());  // the plain one, added first
    Object::Destroy(hook);
    Step();
    std::vector<std::string> names;
    for (auto& go : e.objects())
        names.push_back(go->name);
    EXPECT_EQ(names, (std::vector<std::string>{"o1", "o2", "o4"}));
    EXPECT_EQ(gos[1]->transform().childCount(), 0);
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>(true)), (std::vector<int>{1, 2, 99}));
    EXPECT_EQ(gos[4]->components().size(), 1u);
    Object::Destroy(gos[4]);
    Step();
    EXPECT_EQ(Ids(e.FindObjectsOfType<Base>(true)), (std::vector<int>{1, 2}));
    EXPECT_EQ(e.objects().size(), 2u);
    EXPECT_EQ(errors.count, 0);
}

// Components leave the hook passes, their searches and the live lists in the same frame whether
// their class has the hook, lacks it, or was found lacking it by its first call.
TEST_F(FindByType, DestroyedComponentsLeaveEveryPassTheyWereIn) {
    ErrorCount errors;
    Doomed::updates = 0;
    std::vector<UpdateOnly*> keep;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        keep.push_back(objects.back()->AddComponent<UpdateOnly>());
        objects.back()->AddComponent<Doomed>();
        objects.back()->AddComponent<Base>()->id = i;  // no hooks at all
    }
    Step(1, 0.02f);
    EXPECT_EQ(Ids(Engine::Get().FindObjectsOfType<Base>()), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    Object::Destroy(objects[4]);
    Object::Destroy(objects[1]->GetComponent<Doomed>());
    Object::Destroy(keep[2]);
    Object::Destroy(objects[0]->GetComponent<Base>());
    Step(1, 0.02f);
    EXPECT_EQ(Ids(Engine::Get().FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(Doomed::updates, 6 + 4);
    Step(1, 0.02f);
    EXPECT_EQ(Doomed::updates, 6 + 4 + 4);
    for (int i : {0, 1, 3, 5})
        EXPECT_EQ(keep[static_cast<size_t>(i)]->updates, 3);
    EXPECT_EQ(Engine::Get().componentCount(), 6u * 3 - 3 - 3);
    EXPECT_EQ(errors.count, 0);
}

TEST_F(FindByType, HooksOverriddenAboveOrOutOfSightAreStillCalled) {
    auto* inherits = GameObject::Create("i")->AddComponent<InheritsFixed>();
    auto* hides = GameObject::Create("h")->AddComponent<HidesLate>();
    Step(3, 0.02f);
    EXPECT_EQ(inherits->fixed, 3);
    EXPECT_EQ(hides->lates, 3);
}

}  // namespace

namespace {

struct Starter : Component {
    static inline int starts = 0;
    bool spawn = false;
    void Start() override {
        ++starts;
        if (spawn) GameObject::Create("child")->AddComponent<Starter>();
    }
};

TEST_F(FindByType, WaitingStartsRunOnceTheirComponentCanStart) {
    Starter::starts = 0;
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<Starter>()->spawn = true;
    auto* quiet = GameObject::Create("quiet")->AddComponent<Starter>();
    quiet->setEnabled(false);
    Step();
    EXPECT_EQ(Starter::starts, 1);  // the spawner; what it made waits for the next frame
    Step();
    EXPECT_EQ(Starter::starts, 2);
    Step(3);  // nothing changes: the disabled one keeps waiting
    EXPECT_EQ(Starter::starts, 2);
    quiet->setEnabled(true);
    Step();
    EXPECT_EQ(Starter::starts, 3);
    EXPECT_TRUE(quiet->hasStarted());
}

// Starts in one frame come in creation order; a Start that switches on a component waiting
// further on in that order starts it in the same frame, one waiting earlier on the next.
std::vector<std::string> gStarts;
struct Switcher : Component {
    std::string tag;
    std::vector<GameObject*> turnOn;
    Component* enable = nullptr;
    void Start() override {
        gStarts.push_back(tag);
        for (GameObject* go : turnOn)
            go->SetActive(true);
        if (enable) enable->setEnabled(true);
    }
};

TEST_F(FindByType, WaitingStartsKeepCreationOrderWhenSwitchedOnMidPass) {
    gStarts.clear();
    auto make = [](const char* tag, GameObject* parent = nullptr) {
        auto* s = GameObject::Create(tag, parent)->AddComponent<Switcher>();
        s->tag = tag;
        return s;
    };
    Switcher* early = make("early");
    early->gameObject()->SetActive(false);
    Switcher* off = make("off");
    off->setEnabled(false);
    GameObject* closed = GameObject::Create("closed");
    closed->SetActive(false);
    make("inner", closed);
    Step(2);  // everything not on waits
    EXPECT_TRUE(gStarts.empty());

    Switcher* trigger = make("trigger");  // made last, so later than all of the above
    trigger->turnOn = {early->gameObject()};
    Switcher* first = make("first");
    Switcher* late = make("late");
    late->gameObject()->SetActive(false);
    first->turnOn = {late->gameObject()};
    Step();
    // "late" was made after "first" and is switched on by it: same frame; "early" was made before
    // "trigger": the next frame.
    EXPECT_EQ(gStarts, (std::vector<std::string>{"trigger", "first", "late"}));
    Step();
    EXPECT_EQ(gStarts, (std::vector<std::string>{"trigger", "first", "late", "early"}));

    // Switched on inside a build, as a template's instantiation would: woken all the same.
    {
        Engine::BuildScope scope;
        closed->SetActive(true);
    }
    off->setEnabled(true);
    Step();
    EXPECT_EQ(gStarts, (std::vector<std::string>{"trigger", "first", "late", "early", "off", "inner"}));
    // Switched off again before the pass: waits again, and starts once on.
    Switcher* flicker = make("flicker");
    Step();
    flicker->setEnabled(false);
    Step();
    EXPECT_EQ(gStarts.back(), "flicker");  // it had started already
    Switcher* never = make("never");
    never->gameObject()->SetActive(false);
    Step();
    never->gameObject()->SetActive(true);
    never->gameObject()->SetActive(false);
    Step(2);
    EXPECT_FALSE(never->hasStarted());
    never->gameObject()->SetActive(true);
    Object::Destroy(never->gameObject());
    Step(2);
    EXPECT_EQ(gStarts.back(), "flicker");  // destroyed before its pass: never started
}

}  // namespace

namespace {

// Per-object searches remember each class's answer; the answer must stay the dynamic_cast one for
// every class, in whatever order classes are first asked about.
struct Other : Component {};
struct MixedDerived : Mixed {};
template <size_t K>
struct NumberedBase : Component {};
template <size_t N>
struct Numbered : NumberedBase<N % 3> {};

TEST_F(FindByType, PerObjectSearchesGiveTheCastPointerForEveryClass) {
    GameObject* go = GameObject::Create("go");
    Other* other = go->AddComponent<Other>();
    Mixed* mixed = go->AddComponent<Mixed>();
    mixed->id = 7;
    MixedDerived* deeper = go->AddComponent<MixedDerived>();
    deeper->id = 8;
    for (int round = 0; round < 3; ++round) {  // the first round casts, the later ones look up
        EXPECT_EQ(go->GetComponent<Other>(), other);
        EXPECT_EQ(go->GetComponent<Payload>(), static_cast<Payload*>(mixed));
        EXPECT_EQ(go->GetComponent<Payload>()->pad[1], 2.0);
        EXPECT_EQ(go->GetComponent<Base>(), static_cast<Base*>(mixed));
        EXPECT_EQ(Ids(go->GetComponents<Base>()), (std::vector<int>{7, 8}));
        EXPECT_EQ(go->GetComponent<MixedDerived>(), deeper);
        EXPECT_EQ(go->GetComponent<Derived>(), nullptr);
        EXPECT_EQ(go->GetComponent<Component>(), other);
    }
    // A class asked about for the first time on a later object.
    GameObject* child = GameObject::Create("child", go);
    Derived* d = child->AddComponent<Derived>();
    d->id = 3;
    EXPECT_EQ(child->GetComponent<Base>(), d);
    EXPECT_EQ(Ids(go->GetComponentsInChildren<Base>()), (std::vector<int>{7, 8, 3}));
    EXPECT_EQ(child->GetComponentInParent<Payload>(), static_cast<Payload*>(mixed));
    EXPECT_EQ(child->GetComponent<Mixed>(), nullptr);
}

TEST_F(FindByType, ManyClassesAndAnotherThreadKeepTheirAnswers) {
    // Enough distinct pairs to make the memo grow several times.
    GameObject* go = GameObject::Create("go");
    std::vector<Component*> made;
    auto addAll = [&]<size_t... I>(std::index_sequence<I...>) {
        (made.push_back(go->AddComponent<Numbered<I>>()), ...);
    };
    addAll(std::make_index_sequence<40>{});
    auto check = [&]<size_t... I>(std::index_sequence<I...>) {
        bool ok = true;
        ((ok = ok && go->GetComponent<Numbered<I>>() == made[I] &&
               go->GetComponent<NumberedBase<I % 3>>() == made[I % 3]),
         ...);
        return ok;
    };
    EXPECT_TRUE(check(std::make_index_sequence<40>{}));
    bool onThread = false;
    std::thread t([&] { onThread = check(std::make_index_sequence<40>{}); });
    t.join();
    EXPECT_TRUE(onThread);
    EXPECT_TRUE(check(std::make_index_sequence<40>{}));
}

}  // namespace
