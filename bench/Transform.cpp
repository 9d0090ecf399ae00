// Transform writes as the tentacles do them, in the tentacle rig's layout: under the moving body
// each tentacle's root, holding a "Bones" node with its bones side by side and a "Points" node
// with five shaping points, each with one child. Every frame the body and each tentacle root
// move, the shaping points and the bones are placed and aimed through the batch write, and the
// bones are read back as the renderer reads them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr int kTentacles = 52;
constexpr int kBones = 16;
constexpr int kPoints = 5;

// A fixed pose relative to the head (the curve math lives in other benchmarks).
struct Pose {
    std::vector<Vector3> at;
    std::vector<engine::Quaternion> turn;
    std::vector<std::uint8_t> aimed;
};

struct Rig {
    Transform* root = nullptr;
    std::vector<Transform*> bones;
    std::vector<Transform*> points;
    Pose bonePose, pointPose;
};

Transform* Child(Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetParent(parent, false);
    return &go->GetTransform();
}

Rig MakeRig(Transform* body) {
    Rig rig;
    rig.root = Child(body, "Tentacle");
    rig.root->SetLocalScale(Vector3(0.6f));
    Transform* bones = Child(rig.root, "Bones");
    Child(bones, "Root");
    for (int b = 0; b < kBones; ++b)
        rig.bones.push_back(Child(bones, "B"));
    Transform* points = Child(rig.root, "Points");
    for (int k = 0; k < kPoints; ++k) {
        rig.points.push_back(Child(points, "P"));
        Child(rig.points.back(), "C")->SetLocalPosition(Vector3(0, 0.1f, 0));
    }
    return rig;
}

// Positions along an arc from the head, and each one's rotation towards the next.
Pose Arc(float angle, int count) {
    Pose pose;
    pose.at.resize(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b) {
        const float s = static_cast<float>(b) / static_cast<float>(count - 1);
        pose.at[static_cast<size_t>(b)] =
            Vector3(std::cos(angle) * s * 2, -s * 1.5f + std::sin(s * 3) * 0.3f, std::sin(angle) * s * 2);
    }
    std::vector<Vector3> headings(pose.at.size());
    for (size_t b = 0; b + 1 < pose.at.size(); ++b)
        headings[b] = pose.at[b + 1] - pose.at[b];
    pose.turn.resize(pose.at.size());
    engine::LookRotations(headings.data(), pose.turn.data(), pose.at.size() - 1);
    pose.aimed.assign(pose.at.size(), 1);
    pose.aimed.back() = 0;
    return pose;
}

// The pose moved to the head, in scratch.
const Vector3* Placed(const Pose& pose, const Vector3& head, std::vector<Vector3>& scratch) {
    scratch.resize(pose.at.size());
    for (size_t i = 0; i < pose.at.size(); ++i)
        scratch[i] = pose.at[i] + head;
    return scratch.data();
}

void BM_TransformWrite(benchmark::State& state) {
    engine::Engine::Reset();
    GameObject* body = GameObject::Create("Body");
    std::vector<Rig> rigs;
    for (int t = 0; t < kTentacles; ++t) {
        rigs.push_back(MakeRig(&body->GetTransform()));
        const float angle = static_cast<float>(t) * 0.12f;
        rigs.back().pointPose = Arc(angle, kPoints);
        rigs.back().bonePose = Arc(angle, kBones);
    }
    std::vector<Vector3> scratch;
    float phase = 0;
    float sink = 0;
    for (auto _ : state) {
        phase += 0.016f;
        const Vector3 forward(0, 0, phase);
        body->GetTransform().SetPosition(Vector3(0, 1, 0) + forward);
        for (int t = 0; t < kTentacles; ++t) {
            Rig& rig = rigs[static_cast<size_t>(t)];
            const Vector3 head = Vector3(0, 1.5f, 0) + forward;
            rig.root->SetPosition(head);
            Transform::SetWorldPoses(rig.points, Placed(rig.pointPose, head, scratch),
                                     rig.pointPose.turn.data(), rig.pointPose.aimed.data());
            Transform::SetWorldPoses(rig.bones, Placed(rig.bonePose, head, scratch), rig.bonePose.turn.data(),
                                     rig.bonePose.aimed.data());
        }
        for (const Rig& rig : rigs) {
            for (Transform* bone : rig.bones)
                sink += bone->GetLocalToWorldMatrix()[3].x;
        }
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kTentacles * (kBones + kPoints));
    engine::Engine::Reset();
}
BENCHMARK(BM_TransformWrite);

// The rotations of a tentacle's bone chain, one at a time and four at a time: 4,640 headings,
// about as many as 232 tentacles turn each frame (15 bone and 4 shaping-point headings each).
std::vector<Vector3> ChainHeadings() {
    std::vector<engine::Vector3> headings(4640);
    for (size_t i = 0; i < headings.size(); ++i) {
        const float a = 0.37f * static_cast<float>(i);
        headings[i] = engine::Vector3(std::sin(a), 0.6f * std::cos(1.3f * a), std::cos(a));
    }
    return headings;
}

void BM_LookRotation(benchmark::State& state) {
    const std::vector<engine::Vector3> headings = ChainHeadings();
    std::vector<engine::Quaternion> out(headings.size());
    for (auto _ : state) {
        for (size_t i = 0; i < headings.size(); ++i)
            out[i] = engine::LookRotation(headings[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(headings.size()));
}
BENCHMARK(BM_LookRotation)->Unit(benchmark::kMicrosecond);

void BM_LookRotations(benchmark::State& state) {
    const std::vector<engine::Vector3> headings = ChainHeadings();
    std::vector<engine::Quaternion> out(headings.size());
    for (auto _ : state) {
        // In chains of 15, as the tentacles hand them in.
        for (size_t i = 0; i < headings.size(); i += 15)
            engine::LookRotations(&headings[i], &out[i], std::min<size_t>(15, headings.size() - i));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(headings.size()));
}
BENCHMARK(BM_LookRotations)->Unit(benchmark::kMicrosecond);

}  // namespace
