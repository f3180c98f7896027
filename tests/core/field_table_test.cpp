// Fields and operations reached through the class table: members of the class and of its bases,
// methods (virtual ones too) of a class whose component part is not at the start of the object.
#include <nlohmann/json.hpp>

#include "tests/core/core_test_support.h"

namespace engine::test {
namespace {

using FieldTables = CoreTest;

enum class Mode { kIdle = 0, kRunning = 2 };

class Gauge : public MonoBehaviour {
    RR_COMPONENT(Gauge, MonoBehaviour)
public:
    int level = 1;
    virtual void Bump() { level += 1; }
};
RR_REGISTER(Gauge) {
    r.Field("level", &Gauge::level);
    r.Op("Bump", &Gauge::Bump);
}

// Something else first, so the component part sits past the start of the object.
struct Padding {
    virtual ~Padding() = default;
    double filler[3] = {1, 2, 3};
};

class Dial : public Padding, public Gauge {
    RR_COMPONENT(Dial, Gauge)
public:
    float needle = 0.5f;
    std::string label = "dial";
    std::vector<int> marks{1, 2};
    Mode mode = Mode::kIdle;
    int stored = 0;  // behind the "scaled" property
    int calls = 0;
    float lastArg = 0;

    void Bump() override { level += 10; }
    void Reset() { needle = 0, ++calls; }
    void Set(float v) { lastArg = v, ++calls; }
    int Count() { return ++calls; }
};
RR_REGISTER(Dial) {
    r.Field("needle", &Dial::needle)
        .Field("label", &Dial::label)
        .Field("marks", &Dial::marks)
        .Field("mode", &Dial::mode);
    r.Computed("twiceLevel", [](const Dial& d) { return d.level * 2; });
    r.Computed("title", [](const Dial&) { return "Dial"; });
    r.Property<int>(
        "scaled", [](const Dial& d) { return d.stored * 10; }, [](Dial& d, int v) { d.stored = v / 10; });
    r.Op("Reset", &Dial::Reset);
    r.Op("Set", &Dial::Set);
    r.Op("Count", &Dial::Count);
}

TEST_F(FieldTables, FieldsReadAndWriteThroughTheTableOfTheClassAndItsBases) {
    Dial* dial = GameObject::Create("dial")->AddComponent<Dial>();
    const ClassInfo& cls = dial->GetClass();
    const struct {
        const char* field;
        nlohmann::json write;
        bool accepted;
        nlohmann::json readBack;
    } cases[] = {
        {"level", 7, true, 7},  // a member of the base class
        {"needle", 2.5, true, 2.5},
        {"label", "big", true, "big"},
        {"marks", {4, 5, 6}, true, {4, 5, 6}},
        {"marks", {4, "x"}, false, {4, 5, 6}},  // all or nothing
        {"mode", 2, true, 2},
        {"needle", "text", false, 2.5},
        {"scaled", 70, true, 70},
        {"twiceLevel", 3, false, 14},  // computed: read only
        {"title", "x", false, "Dial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.write.dump());
        const FieldInfo* f = cls.FindField(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->set(*dial, c.write), c.accepted);
        EXPECT_EQ(f->get(*dial), c.readBack);
    }
    EXPECT_EQ(dial->level, 7);
    EXPECT_EQ(dial->mode, Mode::kRunning);
    EXPECT_EQ(dial->stored, 7);
    EXPECT_EQ(dial->filler[2], 3);  // the bytes before the component part are untouched
}

TEST_F(FieldTables, OperationsCallTheMethodOfTheObjectTheyAreGiven) {
    Dial* dial = GameObject::Create("dial")->AddComponent<Dial>();
    Gauge* gauge = GameObject::Create("gauge")->AddComponent<Gauge>();
    const ClassInfo& cls = dial->GetClass();

    // Inherited and virtual: the override runs for the derived object, the base's for the base.
    ASSERT_NE(cls.FindOp("Bump"), nullptr);
    EXPECT_TRUE(cls.FindOp("Bump")->call(*dial, Arg{}));
    EXPECT_TRUE(gauge->GetClass().FindOp("Bump")->call(*gauge, Arg{}));
    EXPECT_EQ(dial->level, 11);
    EXPECT_EQ(gauge->level, 2);

    const struct {
        const char* op;
        Arg arg;
        bool accepted;
        int calls;
    } cases[] = {
        {"Reset", Arg{}, true, 1},
        {"Set", Arg{0.25f}, true, 2},
        {"Set", Arg{3}, true, 3},                    // an int converts to the float parameter
        {"Set", Arg{std::string("no")}, false, 3},  // refused, nothing called
        {"Count", Arg{}, true, 4},                   // a result is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const OpInfo* op = cls.FindOp(c.op);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->call(*dial, c.arg), c.accepted);
        EXPECT_EQ(dial->calls, c.calls);
    }
    EXPECT_EQ(dial->lastArg, 3.0f);
    EXPECT_EQ(cls.FindOp("Set")->arity, 1);
    EXPECT_EQ(cls.FindOp("Reset")->arity, 0);
}

TEST_F(FieldTables, AddByClassNameMakesTheRegisteredType) {
    GameObject* go = GameObject::Create("holder");
    const ClassInfo* cls = FindClass("Dial");
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->addTo, nullptr);
    Component* made = cls->addTo(*go);
    ASSERT_NE(dynamic_cast<Dial*>(made), nullptr);
    EXPECT_EQ(go->GetComponent<Dial>(), made);
}

}  // namespace
}  // namespace engine::test
