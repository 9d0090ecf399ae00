/*
 * Writes small prefab and scene files into a temporary content root, loads them through Resources,
 * BuildScene or SceneManager, and checks the resulting objects and log lines. The Gate component
 * carries one field of each kind the tests need, and its Visit connects those fields to the JSON
 * keys for both reading and dumping. Loaded templates are cached, so a test that rewrites a file
 * under the same name unloads before loading again. Captured log lines also pile up, so loops over
 * cases clear them before each load.
 */
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "tests/support/ContentRoot.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A plain struct held in a component's list. Its own Visit lets the loader descend into it, which
// is how an error can name a place such as Legs[0].Length.
struct Leg {
    float Length = 1;
    std::vector<int> Joints;
    void Visit(FieldVisitor& v) {
        v("Length", Length);
        v("Joints", Joints);
    }
};

// Sliding is not next to the others, so a name cannot pass for its position in the list.
enum class Hinge { Left = 0, Right = 1, Sliding = 5 };
// Pairs each name with its value, so 5 finds Sliding although it is third in the table. The order
// here is also the order in which the unknown-name message lists the choices.
constexpr EnumName kHingeNames[] = {POLYPOD_ENUM_NAME(Hinge, Left), POLYPOD_ENUM_NAME(Hinge, Right),
                                    POLYPOD_ENUM_NAME(Hinge, Sliding)};
// The unnamed parameter carries no information; its type selects this overload for Hinge.
constexpr EnumNames EnumNamesOf(Hinge) {
    return {"Hinge", kHingeNames};
}

// Stands in for a game component. The initial values below are what a field keeps when its key is
// absent from the file, and several tests depend on them.
class Gate : public Behaviour {
    POLYPOD_COMPONENT(Gate)
public:
    int Num = 0;
    bool IsMove = false;
    float MoveTime = 1;
    std::string Label;
    Color Tint;
    Vector3 Offset{0.0f};
    Ref<Transform> Door;
    Ref<Gate> Partner;
    std::vector<Ref<GameObject>> Parts;
    std::vector<Leg> Legs;
    // Not the zero value, so a field that kept its default can be told from one that was reset to
    // 0.
    Hinge Swing = Hinge::Right;
    std::vector<Hinge> Spares;
    // Left out of Visit, so content cannot set it; it counts only the wakes of this one object.
    int Awakes = 0;

    void Visit(FieldVisitor& v) override {
        // The base class's fields come first. The strings below are the exact JSON keys: a key
        // that no Visit call names is refused as an unknown field.
        Behaviour::Visit(v);
        v("Num", Num);
        v("IsMove", IsMove);
        v("MoveTime", MoveTime);
        v("Label", Label);
        v("Tint", Tint);
        v("Offset", Offset);
        v("Door", Door);
        v("Partner", Partner);
        v("Parts", Parts);
        v("Legs", Legs);
        v("Swing", Swing);
        v("Spares", Spares);
    }
    void Awake() override { ++Awakes; }
};

class ContentTest : public testing::EngineTest {
protected:
    fs::path root;

    void SetUp() override {
        EngineTest::SetUp();
        // Must happen before any file that names "Gate" is loaded, because an unregistered type
        // makes the whole file fail.
        ComponentRegistry::Register<Gate>();
        InstallContent();
        root = testing::MakeContentRoot("content");
        fs::create_directories(root / "Resources" / "Items");
        fs::create_directories(root / "Scenes");
    }
    void TearDown() override {
        // The engine goes down first, so the files are still there while objects and templates are
        // being released.
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    // Writing to the same relative path again replaces the file, but a template that is already
    // loaded does not change until it is unloaded.
    void Write(const std::string& relative, const std::string& text) {
        testing::WriteContent(root, relative, text);
    }
};

// The shared prefab. Paths in "Door" and "Parts" start at the object that holds the component,
// with "." for that object itself. Frame is inactive and Panel has no component, which the
// override tests below rely on.
const char* kDoor = R"({
  // comments are allowed in content
  "name": "Door",
  "layer": 9,
  "transform": {"position": [0, 1, 2], "rotation": [0, 0, -10], "scale": 2},
  "components": [{"type": "Gate", "Num": 5, "Label": "+5", "Tint": "#FF8000", "Door": "Frame/Panel",
                  "Parts": [".", "Frame"], "Legs": [{"Length": 2.5, "Joints": [1, 2, 3]}]}],
  "children": [{"name": "Frame", "active": false, "children": [{"name": "Panel"}]}]
})";

TEST_F(ContentTest, PrefabLoadsFieldsChildrenAndReferences) {
    Write("Resources/Items/Door.json", kDoor);
    GameObject* tpl = Resources::Load("Items/Door");
    ASSERT_NE(tpl, nullptr);
    // The same pointer, not an equal copy: every user of a prefab shares one template.
    EXPECT_EQ(Resources::Load("Items/Door"), tpl) << "loaded once";
    Gate* gate = tpl->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Awakes, 0) << "templates never wake";
    EXPECT_EQ(tpl->GetLayer(), 9);
    // The authored -10 degrees reads back as 350, since angles are reported from 0 to 360.
    EXPECT_NEAR(tpl->GetTransform().GetLocalEulerAngles().z, 350.0f, 1e-3f);
    EXPECT_EQ(tpl->GetTransform().GetLocalScale(), Vector3(2.0f));
    EXPECT_EQ(gate->Num, 5);
    EXPECT_EQ(gate->Label, "+5");
    // The middle pair of #FF8000 is hex 80, which is 128 of 255.
    EXPECT_NEAR(gate->Tint.g, 128 / 255.0f, 1e-6f);
    // The path names an object, but the field is a Ref<Transform>, so it is bound to that object's
    // transform. Being under an inactive parent does not hide it.
    EXPECT_EQ(gate->Door.Get(), tpl->GetTransform().Find("Frame/Panel"));
    ASSERT_EQ(gate->Parts.size(), 2u);
    EXPECT_EQ(gate->Parts[0].Get(), tpl);
    ASSERT_EQ(gate->Legs.size(), 1u);
    EXPECT_EQ(gate->Legs[0].Joints, (std::vector<int>{1, 2, 3}));

    // Instantiating copies the whole tree and wakes the copy. References that pointed inside the
    // template must point to the matching objects of the copy, or a live door would move its
    // template's panel.
    GameObject* copy = Instantiate(*tpl);
    Gate* live = copy->GetComponent<Gate>();
    EXPECT_EQ(live->Awakes, 1);
    EXPECT_EQ(live->Door.Get(), copy->GetTransform().Find("Frame/Panel"));
    EXPECT_EQ(live->Legs[0].Length, 2.5f);
    EXPECT_FALSE(copy->GetTransform().Find("Frame")->GetGameObject().IsActiveSelf());
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(ContentTest, PrefabReferenceTakesOverrides) {
    Write("Resources/Items/Door.json", kDoor);
    // Door2 refers to Door1, which comes later in the file and is not below it. This works only if
    // references are resolved after all the objects exist and names are also looked up in the rest
    // of the file.
    Write("Resources/Map.json", R"({"name": "Map", "children": [
        {"prefab": "Items/Door", "name": "Door2", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "Gate", "Num": -3, "Partner": "Door1"}]},
        {"prefab": "Items/Door", "name": "Door1"}]})");
    GameObject* map = Resources::Load("Map");
    ASSERT_NE(map, nullptr);
    Transform* door2 = map->GetTransform().Find("Door2");
    ASSERT_NE(door2, nullptr);
    Gate* gate = door2->GetComponent<Gate>();
    // The component entry is matched by type with the Gate the prefab already has, so it changes
    // that one's Num and leaves its other fields alone.
    EXPECT_EQ(gate->Num, -3) << "override wins";
    EXPECT_EQ(gate->Label, "+5") << "the rest comes from the prefab";
    EXPECT_EQ(door2->GetLocalPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(door2->GetLocalScale(), Vector3(2.0f)) << "untouched transform keys keep the prefab's";
    EXPECT_EQ(gate->Door.Get(), door2->Find("Frame/Panel")) << "references inside the prefab follow the copy";
    EXPECT_EQ(gate->Partner.Get(), map->GetTransform().Find("Door1")->GetComponent<Gate>());
}

// An instance reaches into the prefab's children by path: their fields, their flags, new children.
TEST_F(ContentTest, PrefabReferenceOverridesNestedChildren) {
    Write("Resources/Items/Door.json", kDoor);
    // The keys under "overrides" are paths as they stand in the prefab. The first entry renames
    // Frame, so if entries were applied as they were found, the path "Frame/Panel" would no longer
    // lead anywhere.
    Write("Resources/Map.json", R"({"name": "Map", "children": [
        {"prefab": "Items/Door", "name": "Door2", "overrides": {
            "Frame": {"active": true, "name": "Jamb"},
            "Frame/Panel": {"layer": 3, "components": [{"type": "Gate", "Label": "panel", "Partner": "Door1"}],
                            "children": [{"name": "Knob"}]}}},
        {"prefab": "Items/Door", "name": "Door1"}]})");
    GameObject* map = Resources::Load("Map");
    ASSERT_NE(map, nullptr);
    Transform* door2 = map->GetTransform().Find("Door2");
    ASSERT_NE(door2, nullptr);
    EXPECT_EQ(door2->Find("Frame"), nullptr) << "renamed";
    Transform* panel = door2->Find("Jamb/Panel");
    ASSERT_NE(panel, nullptr) << "both paths were found before either applied";
    EXPECT_TRUE(door2->Find("Jamb")->GetGameObject().IsActiveSelf());
    EXPECT_EQ(panel->GetGameObject().GetLayer(), 3);
    // Panel has no Gate in the prefab, so here the component entry adds one. For an object that
    // already has the type, the same form changes the existing component.
    ASSERT_NE(panel->GetComponent<Gate>(), nullptr);
    EXPECT_EQ(panel->GetComponent<Gate>()->Label, "panel");
    EXPECT_EQ(panel->GetComponent<Gate>()->Partner.Get(),
              map->GetTransform().Find("Door1")->GetComponent<Gate>())
        << "references in an override name objects of the file";
    ASSERT_EQ(panel->GetChildCount(), 1);
    EXPECT_EQ(panel->GetChild(0)->GetGameObject().GetName(), "Knob");
    // The reference was written as "Frame/Panel" but is bound to the object, so renaming Frame
    // does not break it.
    EXPECT_EQ(door2->GetComponent<Gate>()->Door.Get(), panel) << "the prefab's own references still hold";

    Transform* door1 = map->GetTransform().Find("Door1");
    // Door1 is built from the same template after Door2 was changed. Finding the old name and flag
    // here shows that the overrides touched only Door2's copy.
    EXPECT_FALSE(door1->Find("Frame")->GetGameObject().IsActiveSelf()) << "other instances untouched";
    EXPECT_EQ(door1->Find("Frame/Panel")->GetChildCount(), 0);
    EXPECT_EQ(Resources::Load("Items/Door")->GetTransform().Find("Frame/Panel")->GetChildCount(), 0)
        << "the template is untouched";
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(ContentTest, UnloadFreesOneTemplateAndKeepsCopiesAndNestedPrefabs) {
    Write("Resources/Items/Door.json", kDoor);
    Write("Resources/Map.json", R"({"name": "Map", "children": [{"prefab": "Items/Door", "name": "D"}]})");
    GameObject* map = Resources::Load("Map");
    ASSERT_NE(map, nullptr);
    // A Ref turns false once its object is destroyed, which makes the freeing visible without
    // touching a dead pointer.
    Ref<GameObject> tpl(map);
    // Made before the unload, to show that a copy owns its objects and outlives the template.
    GameObject* live = Instantiate(*map);
    Resources::Unload("Map");
    EXPECT_FALSE(tpl) << "the template is freed";
    EXPECT_FALSE(Resources::IsLoaded("Map"));
    EXPECT_TRUE(Resources::IsLoaded("Items/Door")) << "nested prefabs stay shared";
    ASSERT_NE(live->GetTransform().Find("D"), nullptr);
    EXPECT_EQ(live->GetTransform().Find("D")->GetComponent<Gate>()->Num, 5);
    GameObject* again = Resources::Load("Map");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTransform().Find("D")->GetComponent<Gate>()->Num, 5);
    // Unloading a name that was not loaded does nothing and is not an error.
    Resources::Unload("NeverLoaded");
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(ContentTest, BrokenFilesFailCleanlyWithOneLineNamingFileAndKey) {
    struct Case {
        const char* what;
        const char* json;
        // Part of the message that pins down the place: an index path, a field name or the
        // wording.
        const char* key;  // expected in the error line
    };
    // Each file holds one mistake. The paths are written from the root of the broken file, so a
    // mistake two children down reads children[1].children[0], and a key under "overrides" appears
    // in quotes because it may contain slashes.
    const Case cases[] = {
        {"does not parse", R"({"name": "X", )", "does not parse"},
        {"unknown type", R"({"components": [{"type": "Nope"}]})", "components[0]"},
        {"unknown field", R"({"components": [{"type": "Gate", "Nmu": 1}]})", "'Nmu'"},
        {"wrong type", R"({"components": [{"type": "Gate", "Num": "five"}]})", "Num"},
        {"wrong vector", R"({"components": [{"type": "Gate", "Offset": [1, 2]}]})", "Offset"},
        {"nested wrong type", R"({"components": [{"type": "Gate", "Legs": [{"Length": true}]}]})",
         "Legs[0].Length"},
        {"missing prefab", R"({"children": [{"prefab": "Items/Missing"}]})", "children[0].prefab"},
        {"bad path", R"({"components": [{"type": "Gate", "Door": "No/Such"}]})", "No/Such"},
        {"bad node key", R"({"nmae": "X"})", "nmae"},
        {"child override outside an instance", R"({"overrides": {"A": {}}})", "unknown key 'overrides'"},
        {"child override of no child",
         R"({"children": [{"prefab": "Items/Door", "overrides": {"Frame/Pnael": {}}}]})",
         "children[0].overrides[\"Frame/Pnael\"]: the prefab has no child at 'Frame/Pnael'"},
        {"child override replacing a prefab",
         R"({"children": [{"prefab": "Items/Door", "overrides": {"Frame": {"prefab": "Items/Door"}}}]})",
         "overrides[\"Frame\"].prefab"},
        {"child override's wrong field",
         R"({"children": [{"prefab": "Items/Door", "overrides": {"Frame/Panel": {"layer": 99}}}]})",
         "children[0].overrides[\"Frame/Panel\"].layer"},
        {"bad layer", R"({"layer": 40})", "layer"},
        {"deep wrong field",
         R"({"children": [{}, {"children": [{"components": [{"type": "Gate", "Num": "x"}]}]}]})",
         "children[1].children[0].components[0] Gate.Num"},
        {"deep bad reference", R"({"children": [{"components": [{"type": "Gate", "Door": "Nowhere"}]}]})",
         "children[0].components[0] Gate.Door"},
    };
    // The override cases need a prefab that loads, otherwise they would fail for a missing file
    // and not for the override.
    Write("Resources/Items/Door.json", kDoor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCaptured();
        Write("Resources/Broken.json", c.json);
        // Drops the cached templates, so each round reads the files afresh.
        Resources::UnloadAll();
        EXPECT_EQ(Resources::Load("Broken"), nullptr);
        // One mistake gives exactly one line: no follow-up errors from the levels above, and no
        // silent failure.
        ASSERT_EQ(LogErrors(), 1);
        const std::string& line = Log::GetCaptured().back().text;
        EXPECT_NE(line.find("Broken.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.key), std::string::npos) << line;
    }
    // A load that fails partway must destroy the objects it has already made, because they would
    // otherwise stay behind as scene roots.
    EXPECT_TRUE(SceneManager::GetActiveScene().roots.empty()) << "nothing half-built leaks into the scene";
}

// Enum fields are written by name; numbers from older files still load, and a misspelt name costs
// only that field.
TEST_F(ContentTest, EnumFieldsReadNamesAndNumbers) {
    struct Case {
        const char* what;
        const char* field;  // the component's "Swing" and "Spares"
        // False only where the value has the wrong type. A misspelt name is logged, yet the prefab
        // still loads.
        bool loads;
        Hinge swing;
        std::vector<Hinge> spares;
        const char* logged;  // expected in the one error line, or null for none
    };
    // In the array case the misspelt second element ends as Left, the zero value: a new element
    // has no default of its own, while the single field keeps Right. "left" also shows that names
    // are case-sensitive.
    const Case cases[] = {
        {"name",
         R"("Swing": "Sliding", "Spares": ["Left", "Sliding"])",
         true,
         Hinge::Sliding,
         {Hinge::Left, Hinge::Sliding},
         nullptr},
        {"number", R"("Swing": 5, "Spares": [1])", true, Hinge::Sliding, {Hinge::Right}, nullptr},
        {"absent", R"("Num": 1)", true, Hinge::Right, {}, nullptr},
        {"unknown name",
         R"("Swing": "Slidng")",
         true,
         Hinge::Right,
         {},
         "Enum.json: components[0] Gate.Swing: unknown Hinge 'Slidng' (Left, Right, Sliding); keeps the "
         "default Right"},
        {"unknown name in an array",
         R"("Spares": ["Left", "left"])",
         true,
         Hinge::Right,
         {Hinge::Left, Hinge::Left},
         "Gate.Spares[1]: unknown Hinge 'left'"},
        {"wrong type",
         R"("Swing": true)",
         false,
         Hinge::Right,
         {},
         "Enum.json: components[0] Gate.Swing: expected a Hinge name or an integer"},
        {"fraction", R"("Swing": 1.5)", false, Hinge::Right, {}, "Gate.Swing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearCaptured();
        Write("Resources/Enum.json", std::string(R"({"components": [{"type": "Gate", )") + c.field + "}]}");
        Resources::UnloadAll();
        GameObject* tpl = Resources::Load("Enum");
        ASSERT_EQ(tpl != nullptr, c.loads);
        // A case that logs must log exactly once, and the others must stay silent.
        EXPECT_EQ(LogErrors(), c.logged != nullptr ? 1 : 0);
        if (c.logged != nullptr) {
            EXPECT_TRUE(LogHas(c.logged)) << Log::GetCaptured().back().text;
        }
        // A refused file leaves no component to compare.
        if (tpl == nullptr)
            continue;
        const Gate* gate = tpl->GetComponent<Gate>();
        EXPECT_EQ(gate->Swing, c.swing);
        EXPECT_EQ(gate->Spares, c.spares);
    }
}

TEST_F(ContentTest, EnumFieldsAreWrittenByName) {
    // 5 and 0 have names and are dumped as such. 3 has none, so it must survive as a number and
    // not be lost or turned into a neighbour's name.
    Write("Resources/Enum.json", R"({"components": [{"type": "Gate", "Swing": 5, "Spares": [0, 3]}]})");
    GameObject* tpl = Resources::Load("Enum");
    ASSERT_NE(tpl, nullptr);
    const std::string dump = DumpObject(*tpl);
    EXPECT_NE(dump.find(R"("Swing": "Sliding")"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("Left",)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("3\n"), std::string::npos) << "a number the enum has no name for stays a number";
    // Loads the dump back, so the mix of names and bare numbers is proven readable as well as
    // written.
    Write("Resources/Dumped.json", dump);
    GameObject* again = Resources::Load("Dumped");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Gate>()->Swing, Hinge::Sliding);
    EXPECT_EQ(again->GetComponent<Gate>()->Spares, (std::vector<Hinge>{Hinge::Left, static_cast<Hinge>(3)}));
    EXPECT_EQ(LogErrors(), 0);
}

// Nesting is limited well before the builder's recursion could run out of stack, within a file
// and through prefabs that include one another.
TEST_F(ContentTest, NestingDeeperThanTheLimitIsAContentError) {
    // Builds the text with loops, so the helper itself cannot run out of stack. Depth counts the
    // leaf: chain(1) is the leaf alone and chain(2) is one object around it.
    auto chain = [](int depth) {
        std::string text;
        for (int i = 1; i < depth; ++i)
            text += R"({"name": "N", "children": [)";
        text += R"({"name": "Leaf"})";
        for (int i = 1; i < depth; ++i)
            text += "]}";
        return text;
    };
    // Must match the loader's own limit, which the expected messages below spell out as 256.
    const int limit = 256;
    struct Case {
        int depth;
        bool loads;
    } cases[] = {{limit, true}, {limit + 1, false}, {20000, false}};
    // The first two cases pin the exact boundary: 256 levels load and 257 do not. The third is
    // deep enough that the JSON reading must hold up as well and still end in the same error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Log::ClearCaptured();
        Write("Resources/Deep.json", chain(c.depth));
        Resources::UnloadAll();
        GameObject* tpl = Resources::Load("Deep");
        EXPECT_EQ(tpl != nullptr, c.loads);
        if (c.loads) {
            // Starts at 1 for the root and follows the first child down, so a tree that was cut
            // short at the limit would not pass as loaded.
            int levels = 1;
            for (Transform* t = &tpl->GetTransform(); t->GetChildCount() > 0; t = t->GetChild(0))
                ++levels;
            EXPECT_EQ(levels, c.depth);
        } else {
            EXPECT_EQ(LogErrors(), 1);
            EXPECT_TRUE(LogHas("nested deeper than 256 levels"));
        }
    }

    // 300 prefabs, each holding the next.
    for (int i = 0; i < 300; ++i)
        Write("Resources/Chain/P" + std::to_string(i) + ".json",
              i == 299 ? R"({"name": "End"})"
                       : R"({"children": [{"prefab": "Chain/P)" + std::to_string(i + 1) + R"("}]})");
    // The loop above leaves the same message in the log, which would satisfy the check below
    // without this.
    Log::ClearCaptured();
    // Each of these files is only two levels deep, so the limit can be reached only if the depth
    // is carried from one prefab into the next.
    EXPECT_EQ(Resources::Load("Chain/P0"), nullptr);
    EXPECT_TRUE(LogHas("nested deeper than 256 levels"));
}

// Names from content become file paths: only names inside the content root are loaded.
TEST_F(ContentTest, ResourceAndSceneNamesOutsideTheContentRootAreRefused) {
    Write("Resources/Items/Door.json", kDoor);
    Write("Scenes/Main.json", R"([{"name": "Root"}])");
    // A real file beside Resources. "../secret" would therefore open if names were simply joined
    // to the path, and a refusal cannot be mistaken for a missing file.
    Write("secret.json", R"({"name": "Secret"})");
    // Besides names that climb out or start at the root, this covers other spellings of an
    // existing resource: a doubled slash, a leading dot and a backslash. Refusing them leaves one
    // name per file, which the cache of templates is keyed by.
    for (const char* name : {"../../../../etc/passwd", "/etc/passwd", "Items/../../secret", "../secret",
                             "Items//Door", "./Items/Door", "Items\\Door", ""}) {
        SCOPED_TRACE(name);
        Log::ClearCaptured();
        // The check, the prefab loader and the text loader must agree, since content can reach
        // files through either loader.
        EXPECT_FALSE(Resources::IsValidName(name));
        EXPECT_EQ(Resources::Load(name), nullptr);
        EXPECT_FALSE(Resources::LoadText(name));
        EXPECT_TRUE(LogHas("is not a resource name"));
    }
    // The plain name still works, so the refusals above are not due to the file.
    EXPECT_NE(Resources::Load("Items/Door"), nullptr);

    // The same through a prefab reference and a scene name.
    Write("Resources/Sneaky.json", R"({"children": [{"prefab": "../secret"}]})");
    EXPECT_EQ(Resources::Load("Sneaky"), nullptr);
    EXPECT_TRUE(LogHas("children[0].prefab: '../secret' is not a resource name"));
    std::vector<GameObject*> roots;
    // This would lead back to an existing scene file, yet it is refused because of its form.
    EXPECT_FALSE(BuildScene("../Scenes/Main", roots));
    EXPECT_TRUE(LogHas("'../Scenes/Main' is not a scene name"));
    EXPECT_TRUE(BuildScene("Main", roots));
}

// A prefab met again while it is still being built is reported as a loop of its own, before the
// nesting limit comes into play.
TEST_F(ContentTest, PrefabThatIncludesItselfFails) {
    Write("Resources/Loop.json", R"({"children": [{"prefab": "Loop"}]})");
    EXPECT_EQ(Resources::Load("Loop"), nullptr);
    EXPECT_TRUE(LogHas("includes itself"));
}

TEST_F(ContentTest, MissingResourceReturnsNoneAndLogs) {
    EXPECT_EQ(Resources::Load("Map/L99"), nullptr);
    EXPECT_TRUE(LogHas("Map/L99"));
}

// LoadScene only takes note of the request and the switch happens in the next frame, so the code
// that asked for it can finish with its objects intact.
TEST_F(ContentTest, SceneLoadAppliesNextFrameAndKeepsPersistentRoots) {
    // Here the roots sit in an object under "roots"; the bare array used for Main above is
    // accepted too.
    Write("Scenes/A.json", R"({"roots": [{"name": "InA", "components": [{"type": "Gate"}]}]})");
    Write("Scenes/B.json",
          R"({"roots": [{"name": "InB", "components": [{"type": "Gate", "Partner": "InB"}]}]})");
    SceneManager::LoadScene("A");
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    Frames(1);
    ASSERT_NE(GameObject::Find("InA"), nullptr);
    EXPECT_EQ(GameObject::Find("InA")->GetComponent<Gate>()->Awakes, 1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "A");

    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Taken before the switch, so the old scene's object can be seen to die while Keeper, a root
    // marked to persist, remains the same pointer.
    Ref<GameObject> inA(GameObject::Find("InA"));
    SceneManager::LoadScene("B");
    Frames(1);
    EXPECT_FALSE(inA);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    GameObject* inB = GameObject::Find("InB");
    ASSERT_NE(inB, nullptr);
    // A root can name itself, and the path then resolves to the component on that same object.
    EXPECT_EQ(inB->GetComponent<Gate>()->Partner.Get(), inB->GetComponent<Gate>());

    // The new scene has to build before the old one is given up, so a failure leaves both the name
    // and the objects of B in place.
    SceneManager::LoadScene("Missing");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "B") << "a scene that does not load leaves the current one";
    EXPECT_NE(GameObject::Find("InB"), nullptr);
    EXPECT_TRUE(LogHas("Missing"));
}

TEST_F(ContentTest, DumpRoundTripsThroughTheLoader) {
    Write("Resources/Items/Door.json", kDoor);
    GameObject* tpl = Resources::Load("Items/Door");
    ASSERT_NE(tpl, nullptr);
    // The dump is fed back as an ordinary prefab file, so whatever DumpObject writes has to be
    // valid input for the loader.
    Write("Resources/Dumped.json", DumpObject(*tpl));
    GameObject* again = Resources::Load("Dumped");
    ASSERT_NE(again, nullptr);
    // Comparing texts covers fields, children, flags and reference paths at once. The two trees
    // are different objects, so pointers could not be compared.
    EXPECT_EQ(DumpObject(*again), DumpObject(*tpl));
}

}  // namespace
}  // namespace engine
