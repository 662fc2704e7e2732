// Physics::Raycast against 1,000 colliders laid over a 200 x 200 map (boxes, spheres and capsules, turned and
// scaled), against a brute-force loop of the same shape tests over the same colliders, with the same rays: taps cast
// from a camera in front of the map, and slanted rays across it. The "allocs/ray" counter counts the heap
// allocations of the closest-hit query.

#include "bench/AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WorldShape.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

using namespace Engine;

// A small deterministic generator, so that every run measures the same map.
struct Lcg
{
    uint32_t state = 12345;
    float Next(float lo, float hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Map
{
    std::vector<Ptr<SceneObject>> objects;
    std::vector<Ray> rays;
    std::vector<WorldShape> shapes; // the brute-force peer's view of the same colliders
    std::vector<Ptr<Collider>> colliders;

    Map()
    {
        Console::SetMuted(true);
        Application::SetContentPath(QUORVANE_CONTENT_DIR);
        Lcg random;
        for (int i = 0; i < 1000; ++i)
        {
            auto object = SceneObject::Create("Collider");
            Node& node = object->GetNode();
            node.SetPosition({random.Next(0, 200), random.Next(0, 200), random.Next(-1, 1)});
            node.SetRotation(Quaternion::Euler(random.Next(0, 360), random.Next(0, 360), random.Next(0, 360)));
            node.SetLocalScale({random.Next(0.5f, 2), random.Next(0.5f, 2), random.Next(0.5f, 2)});
            Ptr<Collider> collider;
            if (i % 3 == 0)
            {
                auto box = object->AddComponent<BoxCollider>();
                box->SetSize({random.Next(0.5f, 3), random.Next(0.5f, 3), random.Next(0.5f, 3)});
                collider = box;
            }
            else if (i % 3 == 1)
            {
                auto sphere = object->AddComponent<SphereCollider>();
                sphere->SetRadius(random.Next(0.3f, 1.5f));
                collider = sphere;
            }
            else
            {
                auto capsule = object->AddComponent<CapsuleCollider>();
                capsule->SetRadius(random.Next(0.2f, 0.8f));
                capsule->SetHeight(random.Next(1, 4));
                collider = capsule;
            }
            WorldShape shape;
            collider->ComputeShape(shape);
            shapes.push_back(shape);
            colliders.push_back(collider);
            objects.push_back(object);
        }
        for (int i = 0; i < 1024; ++i)
        {
            const Vector3 origin(random.Next(0, 200), random.Next(0, 200), -10);
            const Vector3 direction =
                i % 4 == 3 ? Vector3(random.Next(-1, 1), random.Next(-1, 1), 1) : Vector3(0, 0, 1);
            rays.emplace_back(origin, direction);
        }
        RayHit warm;
        Physics::Raycast(rays[0], warm); // measures the shapes and builds the tree once
    }
};

// Every shape tested in turn, keeping the closest hit (ties to the first created), as the query answers.
const Collider* BruteForceClosest(const Map& map, const Ray& ray)
{
    float best = Mathf::Infinity;
    const Collider* closest = nullptr;
    for (size_t i = 0; i < map.shapes.size(); ++i)
    {
        ShapeHit h;
        if (ShapeGeometry::Raycast(map.shapes[i], ray.origin, ray.direction, best, h) &&
            (!closest || h.distance < best))
        {
            best = h.distance;
            closest = map.colliders[i].Get();
        }
    }
    return closest;
}

// Rays on which the two answer differently (0 expected).
int Disagreements(const Map& map)
{
    int count = 0;
    for (const Ray& ray : map.rays)
    {
        RayHit hit;
        const Collider* fromQuery =
            Physics::Raycast(ray, hit, Mathf::Infinity, Physics::c_AllLayers) ? hit.collider.Get() : nullptr;
        count += fromQuery != BruteForceClosest(map, ray) ? 1 : 0;
    }
    return count;
}

Map& TheMap()
{
    static Map map;
    return map;
}

void PhysicsRaycast(benchmark::State& state)
{
    Map& map = TheMap();
    size_t next = 0;
    int64_t hits = 0;
    int64_t queries = 0;
    RayHit hit;
    const int64_t before = QuorvaneBench::AllocationCount();
    for (auto _ : state)
    {
        hits += Physics::Raycast(map.rays[next], hit, Mathf::Infinity, Physics::c_AllLayers) ? 1 : 0;
        next = (next + 1) % map.rays.size();
        ++queries;
    }
    const int64_t allocations = QuorvaneBench::AllocationCount() - before;
    benchmark::DoNotOptimize(hits);
    state.counters["allocs/ray"] = static_cast<double>(allocations) / static_cast<double>(queries);
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(queries);
    state.counters["disagreements"] = Disagreements(map);
}
BENCHMARK(PhysicsRaycast);

void BruteForceLoop(benchmark::State& state)
{
    Map& map = TheMap();
    size_t next = 0;
    int64_t hits = 0;
    int64_t queries = 0;
    for (auto _ : state)
    {
        const Collider* closest = BruteForceClosest(map, map.rays[next]);
        hits += closest ? 1 : 0;
        benchmark::DoNotOptimize(closest);
        next = (next + 1) % map.rays.size();
        ++queries;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(queries);
}
BENCHMARK(BruteForceLoop);

} // namespace
