// Instantiate: deep copies, reference remapping, activity and waking of the copy.
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "tests/core/core_test_support.h"

namespace engine::test {
namespace {

using Strings = std::vector<std::string>;
using Instantiating = CoreTest;
using Fields = CoreTest;

class Holder : public MonoBehaviour {
    RR_COMPONENT(Holder, MonoBehaviour)
public:
    int hp = 0;
    std::string label;
    glm::vec3 offset{0.0f};
    Handle<GameObject> self, child, outside;
    Handle<Transform> ownTransform;
    Handle<Holder> childHolder;
    std::vector<Handle<GameObject>> list;
};
RR_REGISTER(Holder) {
    r.Field("hp", &Holder::hp);
    r.Field("label", &Holder::label);
    r.Field("offset", &Holder::offset);
    r.Field("outside", &Holder::outside);
}

struct Prefab {
    GameObject* root;
    GameObject* turret;
    GameObject* world;
};

// An inactive root with a child, references between them and one to an outside object.
Prefab makePrefab() {
    Prefab p;
    p.world = GameObject::Create("world");
    p.root = GameObject::Create("tank");
    p.root->SetActive(false);
    p.turret = GameObject::Create("turret", p.root->transform());
    p.turret->tag = "Gun";
    p.turret->layer = 3;
    auto* h = p.root->AddComponent<Holder>();
    auto* th = p.turret->AddComponent<Holder>();
    p.turret->AddComponent<Recorder>();
    p.root->AddComponent<Recorder>()->SetEnabled(false);
    h->hp = 7;
    h->label = "heavy";
    h->offset = {1, 2, 3};
    h->self = p.root;
    h->child = p.turret;
    h->outside = p.world;
    h->ownTransform = p.root->transform();
    h->childHolder = th;
    h->list = {p.turret, p.world};
    th->outside = p.root;
    p.root->transform()->SetPosition({5, 0, 0});
    p.turret->transform()->SetLocalPosition({0, 1, 0});
    return p;
}

TEST_F(Instantiating, CopyOfAnInactiveHierarchyRemapsInnerReferencesAndSleeps) {
    Prefab p = makePrefab();
    GameObject* copy = Instantiate(p.root);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Events().empty()) << "nothing in the copy wakes while it is inactive";

    EXPECT_EQ(copy->name, "tank(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* turret = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(turret->name, "turret");
    EXPECT_EQ(turret->tag, "Gun");
    EXPECT_EQ(turret->layer, 3);
    EXPECT_EQ(turret->transform()->position(), glm::vec3(5, 1, 0));
    EXPECT_FALSE(copy->GetComponent<Recorder>()->enabled());

    auto* h = copy->GetComponent<Holder>();
    auto* th = turret->GetComponent<Holder>();
    ASSERT_NE(h, p.root->GetComponent<Holder>());
    EXPECT_EQ(h->hp, 7);
    EXPECT_EQ(h->label, "heavy");
    EXPECT_EQ(h->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(h->self.get(), copy);
    EXPECT_EQ(h->child.get(), turret);
    EXPECT_EQ(h->ownTransform.get(), copy->transform());
    EXPECT_EQ(h->childHolder.get(), th);
    EXPECT_EQ(h->outside.get(), p.world);
    EXPECT_EQ(h->list, (std::vector<Handle<GameObject>>{turret, p.world}));
    EXPECT_EQ(th->outside.get(), copy);

    auto* original = p.root->GetComponent<Holder>();
    EXPECT_EQ(original->child.get(), p.turret);
    EXPECT_EQ(original->list, (std::vector<Handle<GameObject>>{p.turret, p.world}));

    copy->SetActive(true);
    EXPECT_EQ(TakeEvents(), (Strings{"tank(Clone).Awake", "turret.Awake", "turret.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(TakeEvents(), Strings{"turret.Start"});
    EXPECT_FALSE(p.turret->GetComponent<Recorder>()->IsAwake());
}

TEST_F(Instantiating, CopyOfAnActiveObjectWakesAtOnce) {
    GameObject* holderOfCopies = GameObject::Create("holder");
    holderOfCopies->transform()->SetPosition({0, 10, 0});
    GameObject* original = GameObject::Create("coin");
    original->transform()->SetPosition({1, 0, 0});
    original->AddComponent<Recorder>();
    Events().clear();

    GameObject* loose = Instantiate(original);
    GameObject* held = Instantiate(original, holderOfCopies->transform());
    EXPECT_EQ(TakeEvents(), (Strings{"coin(Clone).Awake", "coin(Clone).OnEnable", "coin(Clone).Awake",
                                     "coin(Clone).OnEnable"}));
    EXPECT_EQ(loose->transform()->position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_EQ(held->transform()->parent(), holderOfCopies->transform());
    EXPECT_EQ(held->transform()->localPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(World::Get().Instantiate(nullptr), nullptr);
    EXPECT_TRUE(LoggedError("Instantiate"));
}

TEST_F(Fields, ReadAndWriteThroughTheClassTable) {
    GameObject::Create("world");
    auto* h = GameObject::Create("h")->AddComponent<Holder>();
    const ClassInfo& cls = h->GetClass();
    const struct {
        const char* field;
        nlohmann::json value;
        bool accepted;
    } cases[] = {
        {"hp", 3, true},
        {"hp", 2.0, true},
        {"hp", "three", false},
        {"label", "light", true},
        {"label", 5, false},
        {"offset", {4, 5, 6}, true},
        {"offset", {4, 5}, false},
        {"offset", {4, "five", 6}, false},
        {"outside", "world", true},
        {"outside", "nobody", false},
        {"outside", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        const FieldInfo* f = cls.FindField(c.field);
        ASSERT_NE(f, nullptr);
        const nlohmann::json before = f->get(*h);
        EXPECT_EQ(f->set(*h, c.value), c.accepted);
        EXPECT_EQ(f->get(*h), c.accepted ? c.value : before);
    }
}

}  // namespace
}  // namespace engine::test
