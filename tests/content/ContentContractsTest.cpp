// The child paths, counts and resource names the code looks up in content by string, checked in
// every shipped file: a missing part here is a feature that silently does nothing in play.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RagdollPuppet.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Const.h"
#include "game/data/ResourcesConfig.h"
#include "game/runner/FootPoint.h"
#include "game/runner/GameContral.h"
#include "game/runner/Item.h"
#include "game/runner/Player.h"
#include "game/runner/Soldiers.h"
#include "game/runner/TriggerItem.h"
#include "game/runner/WhipTentacle.h"
#include "game/ui/BaseItemCom.h"
#include "game/ui/VFXPool.h"
#include "tests/content/ContentLint.h"

namespace polypod::lint {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Transform;

/// What an object found at a path must carry.
struct Need {
    const char* what = nullptr;
    // Null when existence alone is required: a default Need makes Lacks return "" for any object
    // that was found. It is a plain function pointer, so the lambdas stored here cannot capture.
    bool (*has)(const GameObject&) = nullptr;
};

// Builds a Need whose test is a GetComponent<T> lookup. T is part of the lambda's body rather than
// captured, which lets the lambda convert to the function pointer in Need; `what` is the wording
// that follows "has no" in a failure.
template <class T>
Need With(const char* what) {
    return {what, [](const GameObject& g) { return g.GetComponent<T>() != nullptr; }};
}

bool HasText(const GameObject& g) {
    return g.GetComponent<engine::Text>() != nullptr || g.GetComponent<engine::TextMesh>() != nullptr;
}

/// The fault, or "" when the contract holds.
using Check = std::function<std::string(const GameObject& owner, const Component& part)>;

std::string Lacks(const GameObject& at, const Need& need) {
    if (need.has == nullptr || need.has(at))
        return "";
    return std::string("has no ") + need.what;
}

/// The object at the path (relative to the owner; "." is the owner) exists and carries need.
Check Path(std::string path, Need need = {}) {
    return [path, need](const GameObject& owner, const Component&) -> std::string {
        // Find starts at the owner, so "Root/Get" in a WinPanel row means that panel's own button.
        // "." is handled apart and puts the requirement on the owner itself, as the AIPlayer
        // collider row does.
        Transform* t = path == "." ? &owner.GetTransform() : owner.GetTransform().Find(path);
        if (t == nullptr)
            return "no child at \"" + path + "\"";
        std::string lacks = Lacks(t->GetGameObject(), need);
        return lacks.empty() ? "" : "\"" + path + "\" " + lacks;
    };
}

/// The object at the path has at least min children (that carry need, when given).
Check Children(std::string path, std::function<int()> min, Need need = {}) {
    // min is a function and not a number, so Stages can read the tuning record when the check
    // runs; Fixed wraps the counts that are constants.
    return [path, min, need](const GameObject& owner, const Component&) -> std::string {
        Transform* t = owner.GetTransform().Find(path);
        if (t == nullptr)
            return "no child at \"" + path + "\"";
        // Only direct children are counted, and with a need only those that carry it: twelve
        // points of which ten have a FootPoint count as ten. Extra children never fail the check,
        // as min is a lower bound.
        int count = 0;
        for (Transform* c : t->GetChildren())
            count += Lacks(c->GetGameObject(), need).empty() ? 1 : 0;
        if (count >= min())
            return "";
        return "\"" + path + "\" has " + std::to_string(count) + " children" +
               (need.what ? std::string(" with a ") + need.what : "") + ", needs " + std::to_string(min());
    };
}

std::function<int()> Fixed(int n) {
    return [n] { return n; };
}

/// One per head stage; the stage list is the tuning record's.
int Stages() {
    // The record is loaded anew on each call. If it cannot be loaded the check falls back to nine
    // stages, so the contracts still run; the load failure itself is caught by the ASSERT in
    // EveryNamedMaterialExists.
    game::ResourcesConfig config;
    return game::ResourcesConfig::Load(config) ? static_cast<int>(config.EvolutionaryLVs.size()) : 9;
}

/// A tentacle's five shaping points, each with the child whose position it reads.
Check ShapingPoints(std::string path) {
    // Stricter than Children: the count must be exactly five, so a sixth point fails just as a
    // missing one does.
    return [path](const GameObject& owner, const Component&) -> std::string {
        Transform* t = owner.GetTransform().Find(path);
        if (t == nullptr || t->GetChildCount() != 5)
            return "\"" + path + "\" needs exactly 5 shaping points";
        for (Transform* p : t->GetChildren()) {
            if (p->GetChildCount() == 0)
                return "shaping point \"" + path + "/" + p->GetGameObject().GetName() + "\" has no child";
        }
        return "";
    };
}

/// Applies only when the part satisfies the condition.
template <class T>
Check When(bool (*condition)(const T&), Check check) {
    return [condition, check](const GameObject& owner, const Component& part) -> std::string {
        // A part that is not a T, or whose condition is false, yields "", which counts as a
        // contract that holds. The condition is read off the loaded component, so a Soldiers with
        // IsBox set skips the three block rows and gets the Animator row instead.
        auto* typed = dynamic_cast<const T*>(&part);
        return typed != nullptr && condition(*typed) ? check(owner, part) : "";
    };
}

// One row of the table. The owner is compared with GetTypeName() by exact text, so a row for
// BaseTentacle does not reach an AloneTentacle or a WhipTentacle; those need rows of their own.
struct Contract {
    const char* owner;  // component type name; the paths are relative to its object
    Check check;
};

// Read off the creation hooks (Awake) of each class, and the code paths that find children later.
std::vector<Contract> PartContracts() {
    const Need text{"Text", [](const GameObject& g) { return g.GetComponent<engine::Text>() != nullptr; }};
    const Need button = With<engine::Button>("Button");
    const Need textMesh = With<engine::TextMesh>("TextMesh");
    // These lambdas capture nothing, so the unary + in the rows below can turn them into the plain
    // function pointers When takes. crate and block are opposites, so each Soldiers falls under
    // exactly one of them.
    const auto crate = [](const game::Soldiers& s) { return s.IsBox; };
    const auto block = [](const game::Soldiers& s) { return !s.IsBox; };
    const auto finish = [](const game::TriggerItem& i) { return i.ItemType == game::TriggerType::End; };
    // Rows are independent: an owner may have many and each is run, so a MainPanel without "Top"
    // is reported once for "Top" and again for each path beneath it. A class that looks up a new
    // child needs a new row here, since nothing derives the list from the code.
    return {
        // The avatar: head, stage models, count tip and one foot point per possible tentacle.
        {"Player", Path("HeadObj/Head")},
        {"Player", Children("HeadObj/Head/Model", Stages)},
        {"Player", Path("HeadObj/Head/Tip")},
        {"Player", Path("HeadObj/Head/Tip/Num", textMesh)},
        {"Player", Children("Points", Fixed(game::Const::MaxTentacleNum + game::Const::DefaultTentacleNum),
                            With<game::FootPoint>("FootPoint"))},
        {"GameContral", Path("Player", With<game::Player>("Player"))},
        {"GameContral", Path("UISkinShow/Progress")},
        {"GameContral", Path("UISkinShow/Player/Tentacles")},
        // The rival.
        {"AIPlayer", Path(".", With<engine::Collider>("collider"))},
        {"AIPlayer", Children("Head/Model", Stages)},
        {"AIPlayer", Path("Tip", With<engine::SpriteRenderer>("SpriteRenderer"))},
        {"AIPlayer", Path("Tip/Num", textMesh)},
        {"AIPlayer", Path("Points")},
        // Tentacles.
        {"BaseTentacle", ShapingPoints("Points")},
        {"BaseTentacle", Children("Bones", Fixed(3))},  // the first bone is the root, not driven
        {"AloneTentacle", ShapingPoints("Points")},
        {"AloneTentacle", Children("Tentacle/Bones", Fixed(2))},
        {"WhipTentacle", Children("Tentacl_UV/Bones", Fixed(3))},
        {"WhipTentacle",
         [](const GameObject& owner, const Component&) -> std::string {
             Transform* link = owner.GetTransform().Find("Tentacl_Bone");
             int links = 0;
             // Follows the first child only, so siblings of a bone play no part. "Tentacl_Bone"
             // itself is not counted as a link, and an absent one leaves the count at 0. The cap
             // at kChainLength ends the walk there, which is why the equality below also accepts a
             // longer chain.
             while (link != nullptr && link->GetChildCount() > 0 &&
                    links < game::WhipTentacle::kChainLength) {
                 link = link->GetChild(0);
                 ++links;
             }
             return links == game::WhipTentacle::kChainLength
                        ? ""
                        : "\"Tentacl_Bone\" is a chain of " + std::to_string(links) + " links, needs " +
                              std::to_string(game::WhipTentacle::kChainLength);
         }},
        // Track items.
        {"Plane", Path("Cube")},
        {"Plane", Path("Cube/Cube", With<engine::MeshRenderer>("MeshRenderer"))},
        {"Soldiers", When<game::Soldiers>(+block, Path("Model"))},
        {"Soldiers", When<game::Soldiers>(+block, Path("Fragment"))},
        {"Soldiers", When<game::Soldiers>(+block, Path("Value", textMesh))},
        {"Soldiers", When<game::Soldiers>(
                         +crate,
                         [](const GameObject& owner, const Component&) -> std::string {
                             const Transform& t = owner.GetTransform();
                             // The child count is tested before GetChild(0) is used. The Animator
                             // must sit on that child itself; one deeper down or on a later child
                             // does not satisfy the row.
                             return t.GetChildCount() > 0 &&
                                            t.GetChild(0)->GetGameObject().GetComponent<engine::Animator>()
                                        ? ""
                                        : "a crate needs an Animator on its first child";
                         })},
        {"TriggerItem", When<game::TriggerItem>(+finish, Path("Win"))},
        // UI.
        {"UIRoot", Path("Root", With<engine::RectTransform>("RectTransform"))},
        {"UIRoot", Path("UICamera", With<engine::Camera>("Camera"))},
        {"MainPanel", Path("Top")},
        {"MainPanel", Path("Top/Money")},
        {"MainPanel", Path("Top/Money/Num", text)},
        {"MainPanel", Path("Top/Setting", button)},
        {"MainPanel", Path("Top/Icons")},
        {"MainPanel", Path("Buttom")},
        {"MainPanel", Path("Buttom/Skin", button)},
        {"MainPanel", Path("Buttom/Start", button)},
        {"MainPanel", Path("Buttom/Speed", With<game::BaseItemCom>("BaseItemCom"))},
        {"MainPanel", Path("Buttom/Num", With<game::BaseItemCom>("BaseItemCom"))},
        {"MainPanel", Path("Buttom/Income", With<game::BaseItemCom>("BaseItemCom"))},
        {"MainPanel", Path("Buttom/Evolution/Evolution", button)},
        {"MainPanel", Path("Buttom/Evolution/Back/Progress", With<engine::Image>("Image"))},
        {"MainPanel", Path("Buttom/Evolution/Image/MaxNum", text)},
        {"MainPanel", Children("Buttom/Evolution/StartIcons", Stages)},  // one per rank
        {"MainPanel", Children("Buttom/Evolution/EndIcons", Stages)},
        {"MainPanel", Children("Buttom/Levels/StartIcons", Fixed(5))},  // one per stage of a cycle
        {"MainPanel", Children("Buttom/Levels/EndIcons", Fixed(5))},
        {"MainPanel", Children("Buttom/Levels/List", Fixed(5))},  // one per level of a stage
        {"MainPanel", Path("Level", text)},
        {"MainPanel", Path("Battle/Attack", button)},
        {"MainPanel", Path("Battle/Multiple/Point")},
        {"MainPanel", Path("Time/TimeProgress", With<engine::Image>("Image"))},
        {"MainPanel", Path("Time/TimeValue", text)},
        {"FailPanel", Path("Root/Multiple/Point")},
        {"FailPanel", Path("Root/Get", button)},
        {"FailPanel", Path("Root/Money/Num", text)},
        {"WinPanel", Path("Root/Multiple/Point")},
        {"WinPanel", Path("Root/Get", button)},
        {"WinPanel", Path("Root/Get/Num", text)},
        {"WinPanel", Path("Root/Money/Num", text)},
        {"WinPanel", Path("Root/Progress/ProgressValue", text)},
        {"WinPanel", Path("Root/Win")},
        {"WinPanel", Path("Root/Show")},
        {"LoadPanel", Path("Image/Text", text)},
        {"LoadPanel", Path("Lv", text)},
        {"SettingPanel", Path("Root/Close", button)},
        {"SettingPanel", Path("Root/Privacy", button)},
        {"SettingPanel", Path("Root/Sound/Switch/Knob", With<engine::RectTransform>("RectTransform"))},
        {"SettingPanel", Path("Root/Vibration/Switch/Knob", With<engine::RectTransform>("RectTransform"))},
        {"SettingPanel", Path("Root/Music/Switch/Knob", With<engine::RectTransform>("RectTransform"))},
        {"SettingPanel", Path("Root/Sound/Switch", button)},
        {"SettingPanel", Path("Root/Vibration/Switch", button)},
        {"SettingPanel", Path("Root/Music/Switch", button)},
        {"DebugPanel", Path("Close", button)},
        {"DebugPanel", Path("Root/Add", button)},
        {"DebugPanel", Path("Root/Money/InputField", With<engine::InputField>("InputField"))},
        {"DebugPanel", Path("Root/Power/InputField", With<engine::InputField>("InputField"))},
        {"DebugPanel", Path("Root/Coin/InputField", With<engine::InputField>("InputField"))},
        {"TutorialPanel", Path("ClickRoot/Hand")},
        {"TutorialPanel", Path("ClickRoot/Focus")},
        {"TutorialPanel", Path("MoveRoot/MoveHand")},
        {"TutorialPanel", Path("InfoRoot/Info")},
        {"TutorialPanel", Path("Mask")},
        {"BaseItemCom", Path(".", button)},
        {"BaseItemCom", Path("Consume", text)},
        {"BaseItemCom", Path("Lv", text)},
        {"BaseItemCom", Path("Name", text)},
        {"ADButton", Path("Active")},
        {"ADButton", Path("UnActive")},
        {"Tip", Path("Tip")},
        {"WorldCanvas", Path("Tip")},
    };
}

// Prefabs that are bases only: every use overrides them with the parts they leave out (each card
// in the main panel adds its own "Name" and "Icon"), so their contracts are checked at the uses.
const std::set<std::string> kBasesCompletedByTheirUses = {"UI/Cards/UpgradeCard"};

// Runs the table over the loaded content: apart from the exempt bases, every object in each file
// is visited, and a component whose type name owns rows is put through all of them. Faults are
// added without ending the test, so one run lists them for all files.
TEST_F(ContentLint, EveryComponentFindsTheChildrenItsCodeLooksUp) {
    const std::vector<Contract> contracts = PartContracts();
    // owners is the filter that skips components without rows; seen collects the owners met on the
    // way, and comparing the two afterwards exposes rows that were never applied.
    std::set<std::string> owners;
    std::set<std::string> seen;
    for (const Contract& c : contracts)
        owners.insert(c.owner);
    for (const ContentFile& f : LoadAll()) {
        // The exemption is for the template file alone. A scene of the same name is still checked,
        // and so are the cards wherever another file places them, since those objects hang under
        // that file's own roots.
        if (!f.scene && kBasesCompletedByTheirUses.count(f.name) != 0)
            continue;
        for (GameObject* root : f.roots) {
            for (GameObject* go : Walk(*root)) {
                for (const auto& part : go->GetAllComponents()) {
                    const std::string type = part->GetTypeName();
                    if (owners.count(type) == 0)
                        continue;
                    // Noted before the checks run, so an owner that fails its contract still
                    // counts as present. One that occurs only in an exempt base does not count.
                    seen.insert(type);
                    for (const Contract& c : contracts) {
                        if (type != c.owner)
                            continue;
                        if (std::string fault = c.check(*go, *part); !fault.empty())
                            ADD_FAILURE() << f.file << ": " << PathOf(*go) << " (" << type << "): " << fault;
                    }
                }
            }
        }
    }
    // A contract whose owner appears nowhere checks nothing: the type was renamed or dropped.
    for (const std::string& owner : owners)
        EXPECT_EQ(seen.count(owner), 1u) << "no shipped content carries a " << owner;
}

// The panel classes the UI root opens by template path "UI/<Class>".
TEST_F(ContentLint, EveryPanelTemplateCarriesItsClass) {
    const std::vector<ContentFile> files = LoadAll();
    for (const char* panel : {"ADTipPanel", "DebugPanel", "FailPanel", "LoadPanel", "MainPanel",
                              "SettingPanel", "TutorialPanel", "WinPanel"}) {
        const std::string name = std::string("UI/") + panel;
        // Null covers both an absent file and one that produced no root, hence "missing or broken"
        // below. A non-null result has at least one root, which makes roots.front() valid.
        const ContentFile* f = FindResource(files, name);
        if (f == nullptr) {
            ADD_FAILURE() << "Resources/" << name << ".json: missing or broken";
            continue;
        }
        // Only the root object is searched, so the class on a child does not count. The name must
        // match exactly: for "UI/WinPanel" the root needs a component whose type name is
        // "WinPanel".
        bool carries = false;
        for (const auto& part : f->roots.front()->GetAllComponents())
            carries = carries || std::string(part->GetTypeName()) == panel;
        EXPECT_TRUE(carries) << f->file << ": the root carries no " << panel;
    }
}

// Maps whose boss is built in place without a ragdoll, so it stays stiff when struck; each with why.
const std::map<std::string, std::string> kStiffBosses = {};

// Every map the level controller can pick, with what the run and the finale read from it.
TEST_F(ContentLint, EveryMapHasItsTrackFinishAndBoss) {
    const std::vector<ContentFile> files = LoadAll();
    std::set<int> maps;
    // Asks GameContral's own mapping for levels 0 to 199 and keeps each map number once, so levels
    // that share a map do not repeat its checks or its failures.
    for (int level = 0; level < 200; ++level)
        maps.insert(game::GameContral::GetMapNum(level));
    for (int n : maps) {
        const std::string name = "Map/L" + std::to_string(n);
        const ContentFile* f = FindResource(files, name);
        if (f == nullptr) {
            ADD_FAILURE() << "Resources/" << name << ".json: missing or broken";
            continue;
        }
        GameObject& map = *f->roots.front();
        Transform* boss = map.GetTransform().Find("Reward/BossPuppet");
        // Three outcomes are faults: no boss, a boss without a ragdoll on a map not in
        // kStiffBosses, and a listed map whose boss has a ragdoll after all. The == is true for
        // the last two, as both sides are false in the one case and true in the other, and limp
        // then picks the wording. The third keeps stale entries out of the list; while the list is
        // empty, every boss needs a ragdoll.
        if (boss == nullptr)
            ADD_FAILURE() << f->file << ": no boss at \"Reward/BossPuppet\"";
        else if (const bool limp =
                     boss->GetGameObject().GetComponentInChildren<engine::RagdollPuppet>(true) != nullptr;
                 limp == (kStiffBosses.count(name) != 0))
            ADD_FAILURE() << f->file
                          << (limp ? ": the boss has a ragdoll now; drop the map from kStiffBosses"
                                   : ": \"Reward/BossPuppet\" has no RagdollPuppet, so it stays stiff");
        // Both flags gather over the whole map, so finish and ground may come from different
        // objects, and one of each is enough. They are judged only after the walk.
        bool finish = false;
        bool ground = false;
        for (GameObject* go : Walk(map)) {
            auto* item = go->GetComponent<game::TriggerItem>();
            auto* collider = go->GetComponent<engine::Collider>();
            // A trap warns of its cut: its label is where the item writes its amount.
            if (item != nullptr && item->ItemType == game::TriggerType::Trap) {
                // The label directly under the trap wins and "Model/Num" is tried only when there
                // is none; a "Num" without a TextMesh therefore fails even if "Model/Num" has one.
                const Transform* label = go->GetTransform().Find("Num");
                if (label == nullptr)
                    label = go->GetTransform().Find("Model/Num");
                EXPECT_TRUE(label != nullptr &&
                            label->GetGameObject().GetComponent<engine::TextMesh>() != nullptr)
                    << f->file << ": the trap '" << go->GetName() << "' has no \"Num\" label for its amount";
            }
            finish = finish || (item != nullptr && item->ItemType == game::TriggerType::End &&
                                collider != nullptr && collider->GetIsTrigger());
            ground = ground || (go->GetLayer() == 12 && collider != nullptr && !collider->GetIsTrigger());
        }
        EXPECT_TRUE(finish) << f->file << ": no finish (a TriggerItem of type End with a trigger collider)";
        EXPECT_TRUE(ground) << f->file
                            << ": no ground (a solid collider on layer 12) for the avatar's raycast";
    }
}

// The effect names the code spawns by string, and the ones content names, resolve in every effects
// pool the way the pool looks them up: Folder + name, then the bare name.
TEST_F(ContentLint, EveryPooledEffectResolves) {
    const std::vector<ContentFile> files = LoadAll();
    // The names spawned by code are listed by hand; a new one must be added here, as the scan
    // below finds only those in an Item's EffectName or a pool's Preload. The set merges
    // duplicates.
    std::set<std::string> names = {"Spark",    "Death",     "Upgrade", "Door",      "PowerTip",
                                   "WorldTip", "MoneyIcon", "UITip",   "Tentacl_UV"};
    std::vector<std::pair<const ContentFile*, const game::VFXPool*>> pools;
    for (const ContentFile& f : files) {
        for (GameObject* root : f.roots) {
            for (auto* item : root->GetComponentsInChildren<game::Item>(true)) {
                // An item without an EffectName adds nothing; an empty name would otherwise be
                // looked up as the bare folder.
                if (!item->EffectName.empty())
                    names.insert(item->EffectName);
            }
            for (auto* pool : root->GetComponentsInChildren<game::VFXPool>(true)) {
                pools.emplace_back(&f, pool);
                for (const auto& p : pool->Preload)
                    names.insert(p.Name);
            }
        }
    }
    // Fatal, because with no pool the loop below would run zero times and not one name would be
    // looked up.
    ASSERT_FALSE(pools.empty()) << "no effects pool in any shipped file";
    std::set<std::string> checked;
    for (const auto& [file, pool] : pools) {
        if (!checked.insert(pool->Folder).second)
            continue;  // the same folder resolves the same way
        // Each name has to resolve in every distinct folder, not just for the pool whose file
        // mentions it, since names were gathered across all files. Folder and name are joined as
        // they stand, so Folder brings its own slash: "Effects/" and "Spark" give "Effects/Spark".
        for (const std::string& name : names) {
            if (!FindResource(files, pool->Folder + name) && !FindResource(files, name))
                ADD_FAILURE() << file->file << ": effect \"" << name << "\" is neither Resources/"
                              << pool->Folder << name << ".json nor Resources/" << name
                              << ".json (or does not load)";
        }
    }
    // The tips write their number into "Tip/Text".
    for (const char* tip : {"PowerTip", "WorldTip", "UITip"}) {
        // Tries the foldered name before the bare one, the same order as above, and inspects only
        // the first that exists. A tip found in neither is not reported here, because its name is
        // already in the set looked up above.
        for (const char* folder : {"Effects/", ""}) {
            if (const ContentFile* f = FindResource(files, folder + std::string(tip))) {
                Transform* label = f->roots.front()->GetTransform().Find("Tip/Text");
                EXPECT_TRUE(label != nullptr && HasText(label->GetGameObject()))
                    << f->file << ": no text at \"Tip/Text\"";
                break;
            }
        }
    }
}

// Renderers and skins name materials; an unknown one draws plain white.
TEST_F(ContentLint, EveryNamedMaterialExists) {
    const std::vector<ContentFile> files = LoadAll();
    for (const ContentFile& f : files) {
        for (GameObject* root : f.roots) {
            for (GameObject* go : Walk(*root)) {
                // Stays empty for an object without either renderer and for a renderer that names
                // no material; both are passed over below. A SkinnedMeshRenderer is read only if
                // there is no MeshRenderer.
                std::string material;
                if (auto* mesh = go->GetComponent<engine::MeshRenderer>())
                    material = mesh->GetMaterial();
                else if (auto* skinned = go->GetComponent<engine::SkinnedMeshRenderer>())
                    material = skinned->GetMaterial();
                if (!material.empty() && !engine::MaterialLibrary::Has(material))
                    ADD_FAILURE() << f.file << ": " << PathOf(*go) << ": no material \"" << material << "\"";
            }
        }
    }
    // Skin materials are named in the tuning record, which the walk above does not read. The load
    // is asserted because without the record there would be no skin names to go through.
    game::ResourcesConfig config;
    ASSERT_TRUE(game::ResourcesConfig::Load(config));
    for (const std::string& skin : config.Skins)
        EXPECT_TRUE(engine::MaterialLibrary::Has(skin))
            << "Resources/Config/ResourcesConfig.json: no skin material \"" << skin << "\"";
}

}  // namespace
}  // namespace polypod::lint
