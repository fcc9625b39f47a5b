// The play loop's hot paths:
// - a frame of the scripted player playing the packed game headless (the player's
//   look at the scene, the engine's frame with the game on it) beside a plain loop
//   that does a frame's ray through the touch and the pieces' eased moves over the
//   same level's triangles and spheres, without the engine;
// - the executable's cold start to its home screen ("--levels 0") beside the same
//   executable refused at once on a bad argument (the cost of starting a process);
// - Physics::Raycast over 20 mesh pieces and 300 spheres beside Bullet's rayTest over
//   the same scene (bounding-volume tree meshes, a broadphase);
// - the dent of a popped bubble (MeshAnima, its ten steps over ten frames) beside a
//   plain loop over a vertex array doing the same arithmetic.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ScriptedPlayer.h"
#include "bench/BenchGame.h"
#include "bench/BenchMain.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/BundleLimits.h"
#include "core/startup/AppStartup.h"
#include "core/startup/FrameworkTypes.h"
#include "core/startup/GameFrameworkLoad.h"
#include "game/GameTypes.h"
#include "game/drag/BlockDrag.h"
#include "game/drag/DragController.h"
#include "game/drag/MeshAnima.h"
#include "game/level/GameController.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/PlayerPrefs.h"
#include "platform/Thread.h"
#include "tests/support/PackedApp.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"

extern char** environ;

namespace PlayBench {

namespace fs = std::filesystem;
using Engine::Vector2;
using Engine::Vector3;

// ----- the packed game, booted as the app boots it -----

// The packaged app data as the app's build lays it out, the game packed into it.
using PackedApp = TestSupport::PackedAppFolder;

PackedApp& App() {
    static PackedApp app(GF_SOURCE_DIR, "gf_play_bench");
    return app;
}

using BenchSupport::BareEngine;

void FreshEngine() { BenchSupport::FreshEngine(App().data(), App().persistent()); }

bool BootToHome() { return BenchSupport::BootToHome(App().data()); }

GameFramework::MineGame::DragController* CurrentDrag() {
    auto* c = GameFramework::MineGame::GameController::Instance;
    return c ? c->currentDrag : nullptr;
}

// ----- plain ray arithmetic -----

// A nearest hit: the index of what was hit (-1: nothing) and the distance.
struct PlainHit {
    int owner = -1;
    float distance = 0;
};

// A triangle in world space, hit from its front only.
struct PlainTriangle {
    Vector3 a, e1, e2;
    int owner;
};

struct PlainSphere {
    Vector3 c;
    float r;
    int owner;
};

// In double precision, as Physics::Raycast tests triangles.
void PlainTriangles(const std::vector<PlainTriangle>& tris, const Vector3& origin, const Vector3& direction,
                    PlainHit& best) {
    struct D {
        double x, y, z;
    };
    auto of = [](const Vector3& v) { return D{v.x, v.y, v.z}; };
    auto dot = [](const D& a, const D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](const D& a, const D& b) {
        return D{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const D o = of(origin), d = of(direction);
    for (const PlainTriangle& t : tris) {
        const D e1 = of(t.e1), e2 = of(t.e2), a = of(t.a);
        const D p = cross(d, e2);
        const double det = dot(e1, p);
        if (!(det > 1e-12)) continue;
        const D s{o.x - a.x, o.y - a.y, o.z - a.z};
        const double u = dot(s, p);
        if (u < 0 || u > det) continue;
        const D q = cross(s, e1);
        const double w = dot(d, q);
        if (w < 0 || u + w > det) continue;
        const auto dist = static_cast<float>(dot(e2, q) / det);
        if (dist >= 0 && (best.owner < 0 || dist < best.distance)) best = {t.owner, dist};
    }
}

void PlainSpheres(const std::vector<PlainSphere>& spheres, const Vector3& o, const Vector3& d, PlainHit& best) {
    for (const PlainSphere& s : spheres) {
        const Vector3 oc = o - s.c;
        const float c2 = oc.sqrMagnitude() - s.r * s.r;
        if (!(c2 > 0)) continue;
        const float b = Vector3::Dot(oc, d);
        const float disc = b * b - c2;
        if (disc < 0) continue;
        const float dist = -b - std::sqrt(disc);
        if (dist >= 0 && (best.owner < 0 || dist < best.distance)) best = {s.owner, dist};
    }
}

// ----- a frame of the scripted player -----

// One level as plain data, taken once its pieces have entered: the camera, the
// triangles and spheres of every collider that takes part, screen points over the
// pieces and across the screen, and each piece's start and end for its eased move.
struct LevelSnapshot {
    Vector3 eye;
    Vector3 right, up, forward;  // the camera's axes
    bool orthographic = false;
    // World units per pixel: at distance 1 for a perspective camera, everywhere for
    // an orthographic one.
    float unitsPerPixel = 0, nearPlane = 0, width = 0, height = 0;
    std::vector<PlainTriangle> triangles;
    std::vector<PlainSphere> spheres;
    std::vector<Vector2> probes;
    std::vector<Vector3> from, to;
    bool ok = false;
    std::string error;
};

Engine::Transform* OwnerOf(const std::vector<Engine::Collider*>& owners, int i) {
    return i >= 0 && static_cast<size_t>(i) < owners.size() ? owners[static_cast<size_t>(i)]->transform() : nullptr;
}

// The ray through a screen point, as the camera makes it, in plain arithmetic.
void PlainRay(const LevelSnapshot& s, const Vector2& p, Vector3& origin, Vector3& direction) {
    const float x = (p.x - s.width * 0.5f) * s.unitsPerPixel, y = (p.y - s.height * 0.5f) * s.unitsPerPixel;
    if (s.orthographic) {
        origin = s.eye + s.right * x + s.up * y + s.forward * s.nearPlane;
        direction = s.forward;
        return;
    }
    const Vector3 along = s.right * x + s.up * y + s.forward;
    origin = s.eye + along * s.nearPlane;
    direction = along * (1.0f / along.magnitude());
}

PlainHit PlainNearest(const LevelSnapshot& s, const Vector2& p) {
    Vector3 o, d;
    PlainRay(s, p, o, d);
    PlainHit best;
    PlainTriangles(s.triangles, o, d, best);
    PlainSpheres(s.spheres, o, d, best);
    return best;
}

bool TakesPart(const Engine::Collider* c) {
    const Engine::GameObject* go = c->gameObject();
    return c->enabled() && go && !go->isTemplate() && go->activeInHierarchy();
}

// Boots the game, lets the player start the first level, waits out the entrance and
// takes the level; checks that the plain ray finds what Physics::Raycast finds at
// every probe.
LevelSnapshot TakeLevel() {
    LevelSnapshot s;
    if (!App().packed) return s.error = "packing failed: " + App().error, s;
    FreshEngine();
    if (!BootToHome()) return s.error = "the packed game did not reach its home screen", s;
    VantorApp::ScriptedPlayer player(1, [](const std::string&) {});
    const bool started = Engine::EngineLoop::RunUntil(
        [&player] {
            player.BeforeFrame();
            const auto* drag = CurrentDrag();
            return drag && !drag->blocks.empty();
        },
        600);
    if (!started) return s.error = "the scripted player did not start a level", s;
    Engine::EngineLoop::RunFrames(60);  // the pieces' entrance
    auto* drag = CurrentDrag();
    const Engine::Camera* camera = drag ? drag->mainCamera.get() : nullptr;
    if (!camera) return s.error = "the level has no camera", s;

    const Engine::Transform* ct = camera->transform();
    s.eye = ct->position();
    const Engine::Quaternion r = ct->rotation();
    s.right = r.Rotate({1, 0, 0});
    s.up = r.Rotate({0, 1, 0});
    s.forward = r.Rotate({0, 0, 1});
    s.orthographic = camera->orthographic;
    s.unitsPerPixel = camera->UnitsPerPixel(1);
    s.nearPlane = camera->nearClipPlane;
    s.width = static_cast<float>(Engine::Screen::width());
    s.height = static_cast<float>(Engine::Screen::height());

    std::vector<Engine::Collider*> owners;
    for (Engine::MeshCollider* c : Engine::GameObject::FindObjectsOfType<Engine::MeshCollider>()) {
        if (!TakesPart(c)) continue;
        std::shared_ptr<Engine::Mesh> mesh = c->sharedMesh;
        if (!mesh)
            if (const auto* filter = c->GetComponent<Engine::MeshFilter>()) mesh = filter->currentMesh();
        if (!mesh) continue;
        const int owner = static_cast<int>(owners.size());
        owners.push_back(c);
        const Engine::Transform* t = c->transform();
        const auto& v = mesh->vertices();
        const auto& tri = mesh->triangles();
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
            const Vector3 a = t->TransformPoint(v[static_cast<size_t>(tri[i])]);
            const Vector3 b = t->TransformPoint(v[static_cast<size_t>(tri[i + 1])]);
            const Vector3 cc = t->TransformPoint(v[static_cast<size_t>(tri[i + 2])]);
            s.triangles.push_back({a, b - a, cc - a, owner});
        }
    }
    for (Engine::SphereCollider* c : Engine::GameObject::FindObjectsOfType<Engine::SphereCollider>()) {
        if (!TakesPart(c)) continue;
        s.spheres.push_back({c->worldCenter(), c->worldRadius(), static_cast<int>(owners.size())});
        owners.push_back(c);
    }
    for (GameFramework::MineGame::BlockDrag* block : drag->blocks) {
        s.from.push_back(block->transform()->position());
        s.to.push_back(Vector3(0, 0, 0));  // placed, a piece lies at the origin
        for (Engine::Transform* part : block->parts) {
            const auto* renderer = part->gameObject()->GetComponent<Engine::MeshRenderer>();
            const Vector3 c = renderer ? renderer->bounds().center : part->position();
            const Vector3 at = camera->WorldToScreenPoint(c);
            s.probes.push_back({at.x, at.y});
        }
    }
    for (int gx = 0; gx < 9; ++gx)
        for (int gy = 0; gy < 19; ++gy) s.probes.push_back({s.width * (gx + 0.5f) / 9, s.height * (gy + 0.5f) / 19});

    int hits = 0;
    for (const Vector2& p : s.probes) {
        Engine::RaycastHit hit;
        const bool engineHit = Engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0}), hit);
        const PlainHit plain = PlainNearest(s, p);
        hits += engineHit ? 1 : 0;
        const float apart = std::fabs(plain.distance - hit.distance);
        const bool same = engineHit ? OwnerOf(owners, plain.owner) == hit.transform() &&
                                          apart <= 1e-3f * std::max(1.0f, hit.distance)
                                    : plain.owner < 0;
        if (!same)
            return s.error = "the plain ray and Physics::Raycast disagree at (" + std::to_string(p.x) + ", " +
                             std::to_string(p.y) + "): the engine hits " +
                             (engineHit ? hit.transform()->gameObject()->name() + " at " + std::to_string(hit.distance)
                                        : std::string("nothing")) +
                             ", the plain ray " +
                             (plain.owner >= 0 ? OwnerOf(owners, plain.owner)->gameObject()->name() + " at " +
                                                     std::to_string(plain.distance)
                                               : std::string("nothing")),
                   s;
    }
    if (hits == 0 || s.triangles.empty()) return s.error = "no probe hits the level", s;
    s.ok = true;
    return s;
}

const LevelSnapshot& Level() {
    static const LevelSnapshot level = TakeLevel();
    return level;
}

// A frame runs at least this fast: 5,000 frames a second.
constexpr double kFrameBudgetNs = 200e3;

void BM_ScriptedPlayerFrame(benchmark::State& state) {
    if (!App().packed) return BenchSupport::Fail(state, "packing failed: " + App().error);
    FreshEngine();
    if (!BenchSupport::Check(state, BootToHome(), "the packed game did not reach its home screen")) return;
    // Levels without end: the player goes on level after level for as long as it runs.
    VantorApp::ScriptedPlayer player(1000000, [](const std::string&) {});
    const bool won = Engine::EngineLoop::RunUntil(
        [&player] {
            player.BeforeFrame();
            return player.Wins() >= 1;
        },
        3600);
    if (!BenchSupport::Check(state, won, "the scripted player did not win its first level")) return;
    BenchSupport::Versus(state, {BenchSupport::Peer{"BM_PlainRayTweenFrame/real_time"}}, kFrameBudgetNs);
    const int winsBefore = player.Wins();
    for (auto _ : state) {
        player.BeforeFrame();
        Engine::EngineLoop::Step();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["levels_won"] = player.Wins() - winsBefore;
}
BENCHMARK(BM_ScriptedPlayerFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The peer: per frame one ray through the next probe point against the level's
// triangles and spheres, and each piece's eased move (out-quad) one step on.
void BM_PlainRayTweenFrame(benchmark::State& state) {
    const LevelSnapshot& s = Level();
    if (!BenchSupport::Check(state, s.ok, s.error)) return;
    std::vector<Vector3> at = s.from;
    constexpr int kMoveFrames = 30;
    size_t frame = 0;
    for (auto _ : state) {
        const PlainHit hit = PlainNearest(s, s.probes[frame % s.probes.size()]);
        benchmark::DoNotOptimize(hit);
        const float t = static_cast<float>(frame % kMoveFrames + 1) / kMoveFrames;
        const float e = 1 - (1 - t) * (1 - t);
        for (size_t i = 0; i < at.size(); ++i) at[i] = s.from[i] + (s.to[i] - s.from[i]) * e;
        benchmark::DoNotOptimize(at.data());
        ++frame;
    }
    state.counters["triangles"] = static_cast<double>(s.triangles.size());
    state.counters["spheres"] = static_cast<double>(s.spheres.size());
}
BENCHMARK(BM_PlainRayTweenFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ----- cold start -----

// Runs the executable with these arguments, standard output to outFile (standard
// error dropped); its exit status, or -1 when it did not start or end normally.
int Launch(const std::vector<std::string>& args, const std::string& outFile) {
    std::vector<std::string> all = {GF_PUZZLE_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct LaunchFolder {
    fs::path root = fs::temp_directory_path() / ("gf_play_bench_launch_" + std::to_string(::getpid()));
    LaunchFolder() {
        std::error_code ec;
        fs::create_directories(root / "data", ec);
    }
    ~LaunchFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string data() const { return (root / "data").string(); }
    std::string out() const { return (root / "out.txt").string(); }
};

// Cold start to the home screen: at most this long.
constexpr double kColdStartBudgetNs = 200e6;

void BM_ColdStartToHomeScreen(benchmark::State& state) {
    LaunchFolder folder;
    const std::vector<std::string> args = {"--data-dir", folder.data(), "--levels", "0", "--frames", "1"};
    const int status = Launch(args, folder.out());
    const std::string out = ReadAll(folder.out());
    if (!BenchSupport::Check(state, status == 0, "the app ended with status " + std::to_string(status))) return;
    if (!BenchSupport::Check(state,
                             out.find("显示主UI: MainUI open") != std::string::npos &&
                                 out.find("done: game ") != std::string::npos,
                             "the app did not report its home screen open: " + out))
        return;
    BenchSupport::Versus(state, {BenchSupport::Peer{"BM_ProcessStartRefused/real_time"}}, kColdStartBudgetNs);
    for (auto _ : state)
        if (Launch(args, folder.out()) != 0) {
            BenchSupport::Fail(state, "a launch did not end with status 0");
            break;
        }
}
BENCHMARK(BM_ColdStartToHomeScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same executable refused at once on a bad argument (status 2).
void BM_ProcessStartRefused(benchmark::State& state) {
    LaunchFolder folder;
    const std::vector<std::string> args = {"--no-such-argument"};
    if (!BenchSupport::Check(state, Launch(args, folder.out()) == 2, "a bad argument did not end with status 2"))
        return;
    for (auto _ : state)
        if (Launch(args, folder.out()) != 2) {
            BenchSupport::Fail(state, "a launch did not end with status 2");
            break;
        }
}
BENCHMARK(BM_ProcessStartRefused)->Unit(benchmark::kMillisecond)->UseRealTime();

// ----- ray casts over mesh pieces and spheres -----

constexpr int kPieces = 20;
constexpr int kSpheres = 300;
constexpr int kRays = 512;

// A bumpy plate facing the camera (-z): a grid of cells, two triangles each, about
// `triangles` in all.
struct PlateMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

constexpr float kPlateSize = 2.4f;

PlateMesh Plate(int triangles, float phase) {
    const int n = std::max(1, static_cast<int>(std::lround(std::sqrt(triangles / 2.0))));
    PlateMesh m;
    const float size = kPlateSize;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            const float fx = static_cast<float>(x) / n, fy = static_cast<float>(y) / n;
            m.vertices.push_back({(fx - 0.5f) * size, (fy - 0.5f) * size,
                                  0.2f * std::sin(6.0f * fx + phase) * std::cos(5.0f * fy - phase)});
        }
    auto at = [n](int x, int y) { return y * (n + 1) + x; };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Clockwise seen from -z: the front faces the camera.
            m.triangles.insert(m.triangles.end(), {at(x, y), at(x, y + 1), at(x + 1, y)});
            m.triangles.insert(m.triangles.end(), {at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)});
        }
    return m;
}

struct Placed {
    Vector3 position;
    float angle;  // about z, degrees
};

struct RayScene {
    std::vector<PlateMesh> plates;
    std::vector<Placed> pieces;
    std::vector<PlainSphere> spheres;  // owner: kPieces + index
    std::vector<Engine::Ray> rays;
};

// True when the ray passes within a hundredth of a plate's rim. Bullet takes a hit a
// little outside a triangle's edges (its edge tolerance), ours only on the triangle:
// such rays are drawn again, so that both see the same plates.
bool GrazesARim(const RayScene& s, const Engine::Ray& ray) {
    constexpr float kHalf = kPlateSize / 2, kMargin = 0.01f;
    for (const Placed& at : s.pieces) {
        const Engine::Quaternion back = Engine::Quaternion::Euler(0, 0, -at.angle);
        const Vector3 o = back.Rotate(ray.origin - at.position), d = back.Rotate(ray.direction);
        // Where the ray crosses the plate's bumps (depth within ±0.2 of its plane).
        const float t0 = (-0.2f - o.z) / d.z, t1 = (0.2f - o.z) / d.z;
        const Vector3 a = o + d * t0, b = o + d * t1;
        const float lo[2] = {std::min(a.x, b.x), std::min(a.y, b.y)}, hi[2] = {std::max(a.x, b.x), std::max(a.y, b.y)};
        const bool near[2] = {hi[0] > -kHalf - kMargin && lo[0] < kHalf + kMargin,
                              hi[1] > -kHalf - kMargin && lo[1] < kHalf + kMargin};
        for (int k = 0; k < 2; ++k) {
            const bool onRim = (lo[k] < kHalf + kMargin && hi[k] > kHalf - kMargin) ||
                               (lo[k] < -kHalf + kMargin && hi[k] > -kHalf - kMargin);
            if (onRim && near[1 - k]) return true;
        }
    }
    return false;
}

RayScene MakeRayScene(int trianglesPerMesh) {
    RayScene s;
    std::mt19937 rng(20260101u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < kPieces; ++i) {
        s.plates.push_back(Plate(trianglesPerMesh, static_cast<float>(i)));
        const int col = i % 5, row = i / 5;
        const Vector3 at{(col - 2) * 3.0f + (unit(rng) - 0.5f), (row - 1.5f) * 3.0f + (unit(rng) - 0.5f), unit(rng) * 4};
        s.pieces.push_back({at, unit(rng) * 90 - 45});
    }
    for (int i = 0; i < kSpheres; ++i)
        s.spheres.push_back({{unit(rng) * 16 - 8, unit(rng) * 13 - 6.5f, unit(rng) * 9 - 3}, 0.1f + 0.25f * unit(rng),
                             kPieces + i});
    while (s.rays.size() < static_cast<size_t>(kRays)) {
        // Braced: the draws are taken in order.
        const Vector3 o{unit(rng) * 18 - 9, unit(rng) * 14 - 7, -15};
        const Vector3 d{(unit(rng) - 0.5f) * 0.2f, (unit(rng) - 0.5f) * 0.2f, 1};
        const Engine::Ray ray(o, d);
        if (!GrazesARim(s, ray)) s.rays.push_back(ray);
    }
    return s;
}

const RayScene& Scene(int trianglesPerMesh) {
    static const RayScene small = MakeRayScene(200), large = MakeRayScene(5000);
    return trianglesPerMesh == 5000 ? large : small;
}

// Bullet's world over the scene: each collision object's user index is its owner.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit BulletScene(const RayScene& s) {
        for (int i = 0; i < kPieces; ++i) {
            const PlateMesh& plate = s.plates[static_cast<size_t>(i)];
            auto mesh = std::make_unique<btTriangleMesh>();
            for (size_t t = 0; t + 2 < plate.triangles.size(); t += 3) {
                auto v = [&](size_t k) {
                    const Vector3& p = plate.vertices[static_cast<size_t>(plate.triangles[t + k])];
                    return btVector3(p.x, p.y, p.z);
                };
                mesh->addTriangle(v(0), v(1), v(2));
            }
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            const Placed& at = s.pieces[static_cast<size_t>(i)];
            const Engine::Quaternion q = Engine::Quaternion::Euler(0, 0, at.angle);
            const btVector3 origin(at.position.x, at.position.y, at.position.z);
            Add(shape.get(), btTransform(btQuaternion(q.x, q.y, q.z, q.w), origin), i);
            meshes.push_back(std::move(mesh));
            shapes.push_back(std::move(shape));
        }
        for (const PlainSphere& sp : s.spheres) {
            auto shape = std::make_unique<btSphereShape>(sp.r);
            btTransform at;
            at.setIdentity();
            at.setOrigin(btVector3(sp.c.x, sp.c.y, sp.c.z));
            Add(shape.get(), at, sp.owner);
            shapes.push_back(std::move(shape));
        }
        world.updateAabbs();
    }
    ~BulletScene() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Add(btCollisionShape* shape, const btTransform& at, int owner) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(at);
        o->setUserIndex(owner);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    PlainHit Cast(const Engine::Ray& ray) {
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * kLength;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        if (!cb.hasHit()) return {};
        return {cb.m_collisionObject->getUserIndex(), cb.m_closestHitFraction * kLength};
    }
    static constexpr float kLength = 100;
};

// Our scene in the engine: the owners in the order made.
struct EngineRayScene {
    std::vector<Engine::Collider*> owners;
    std::vector<std::shared_ptr<Engine::Mesh>> meshes;

    explicit EngineRayScene(const RayScene& s) {
        BareEngine();
        Engine::SceneManager::RegisterScene("Rays", [this, &s](Engine::Scene&) {
            for (int i = 0; i < kPieces; ++i) {
                const PlateMesh& plate = s.plates[static_cast<size_t>(i)];
                auto mesh = std::make_shared<Engine::Mesh>();
                mesh->setVertices(plate.vertices);
                mesh->setTriangles(plate.triangles);
                Engine::GameObject* go = Engine::GameObject::Create("piece" + std::to_string(i));
                const Placed& at = s.pieces[static_cast<size_t>(i)];
                go->transform()->setLocalPosition(at.position);
                go->transform()->setLocalRotation(Engine::Quaternion::Euler(0, 0, at.angle));
                go->AddComponent<Engine::MeshCollider>()->sharedMesh = mesh;
                owners.push_back(go->GetComponent<Engine::MeshCollider>());
                meshes.push_back(mesh);
            }
            for (const PlainSphere& sp : s.spheres) {
                Engine::GameObject* go = Engine::GameObject::Create("sphere");
                go->transform()->setLocalPosition(sp.c);
                auto* sphere = go->AddComponent<Engine::SphereCollider>();
                sphere->radius = sp.r;
                owners.push_back(sphere);
            }
        });
        Engine::EngineLoop::Boot("Rays");
    }
    ~EngineRayScene() { BareEngine(); }

    PlainHit Cast(const Engine::Ray& ray) const {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(ray, hit)) return {};
        const auto it = std::find(owners.begin(), owners.end(), hit.collider);
        return {it == owners.end() ? -2 : static_cast<int>(it - owners.begin()), hit.distance};
    }
};

// How far ours and Bullet's distances may lie apart: triangles both compute exactly
// (to rounding); Bullet casts a ray at a sphere as a convex cast that stops within
// a few hundredths of a unit of the surface (most where the ray grazes it).
float Tolerance(int owner) { return owner < kPieces ? 1e-3f : 5e-2f; }

struct Agreement {
    bool same = true;
    int hits = 0;  // rays that hit something
    float meshWorst = 0, sphereWorst = 0;  // the largest distance apart, by kind
};

// Every ray: both miss, or both hit the same object at the same distance (within the
// tolerance above).
Agreement SameNearestHits(benchmark::State& state, const RayScene& s, const EngineRayScene& ours, BulletScene& peer) {
    Agreement r;
    for (size_t i = 0; i < s.rays.size(); ++i) {
        const PlainHit a = ours.Cast(s.rays[i]), b = peer.Cast(s.rays[i]);
        const float apart = std::fabs(a.distance - b.distance);
        if (a.owner != b.owner || (a.owner >= 0 && apart > Tolerance(a.owner))) {
            BenchSupport::Fail(state, "ray " + std::to_string(i) + ": ours hits " + std::to_string(a.owner) + " at " +
                                          std::to_string(a.distance) + ", Bullet " + std::to_string(b.owner) + " at " +
                                          std::to_string(b.distance));
            r.same = false;
            return r;
        }
        if (a.owner < 0) continue;
        ++r.hits;
        float& worst = a.owner < kPieces ? r.meshWorst : r.sphereWorst;
        worst = std::max(worst, apart);
    }
    return r;
}

void BM_PhysicsRaycast(benchmark::State& state) {
    const int tris = static_cast<int>(state.range(0));
    const RayScene& s = Scene(tris);
    EngineRayScene ours(s);
    {
        BulletScene peer(s);
        const Agreement same = SameNearestHits(state, s, ours, peer);
        if (!same.same) return;
        state.counters["rays_hitting"] = same.hits;
        state.counters["mesh_apart"] = same.meshWorst;
        state.counters["sphere_apart"] = same.sphereWorst;
    }
    BenchSupport::Versus(state, BenchSupport::Arg("BM_BulletRayTest", state), tris == 200 ? 2 : 0);
    size_t i = 0;
    for (auto _ : state) {
        Engine::RaycastHit hit;
        benchmark::DoNotOptimize(Engine::Physics::Raycast(s.rays[i++ % s.rays.size()], hit));
        benchmark::DoNotOptimize(hit);
    }
    state.counters["triangles"] = static_cast<double>(s.plates[0].triangles.size() / 3 * kPieces);
}
BENCHMARK(BM_PhysicsRaycast)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_BulletRayTest(benchmark::State& state) {
    const RayScene& s = Scene(static_cast<int>(state.range(0)));
    BulletScene peer(s);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(peer.Cast(s.rays[i++ % s.rays.size()]));
}
BENCHMARK(BM_BulletRayTest)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

// ----- the dent -----

// A bubble's dome: a grid of about `count` vertices whose depth rises to 1 at its
// middle, two triangles a cell.
PlateMesh Dome(int count) {
    const int nx = std::max(2, static_cast<int>(std::lround(std::sqrt(count / 2.0))));
    const int ny = std::max(2, count / nx);
    PlateMesh m;
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const float u = 2.0f * x / (nx - 1) - 1, v = 2.0f * y / (ny - 1) - 1;
            m.vertices.push_back({u, v, std::max(0.0f, 1 - (u * u + v * v))});
        }
    for (int y = 0; y + 1 < ny; ++y)
        for (int x = 0; x + 1 < nx; ++x) {
            const int a = y * nx + x;
            m.triangles.insert(m.triangles.end(), {a, a + nx, a + 1, a + 1, a + nx, a + nx + 1});
        }
    return m;
}

// The dent's result as plain arrays.
struct Dented {
    std::vector<Vector3> vertices, normals;
    Vector3 lo, hi;
};

// The peer's dent: the same ten steps over the arrays, reused from step to step.
struct PlainDent {
    std::vector<Vector3> rest, dented;
    std::vector<int> triangles;
    Dented out;

    explicit PlainDent(const PlateMesh& m) : rest(m.vertices), triangles(m.triangles) {
        out.vertices.resize(rest.size());
        out.normals.resize(rest.size());
    }

    void Run() {
        float depth = 0;
        for (const Vector3& v : rest) depth = std::max(depth, std::fabs(v.z));
        const float h = 0.55f * depth;
        dented.resize(rest.size());
        for (size_t i = 0; i < rest.size(); ++i) {
            const Vector3& v = rest[i];
            dented[i] = v.z > h ? Vector3(v.x, v.y, -0.13f + h - (v.z - h)) : v;
        }
        const float step = 1.0f / 10;
        for (float t = 0; t <= 1.0f; t += step) {
            for (size_t i = 0; i < rest.size(); ++i) {
                const Vector3& v = rest[i];
                out.vertices[i] = v.z > h ? Vector3(v.x, v.y, v.z + t * (dented[i].z - v.z)) : v;
            }
            const std::vector<Vector3>& p = out.vertices;
            std::fill(out.normals.begin(), out.normals.end(), Vector3(0, 0, 0));
            for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
                const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                           c = static_cast<size_t>(triangles[i + 2]);
                const Vector3 n = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
                out.normals[a] = out.normals[a] + n;
                out.normals[b] = out.normals[b] + n;
                out.normals[c] = out.normals[c] + n;
            }
            for (Vector3& n : out.normals) {
                const float len = n.magnitude();
                n = len > 0 && std::isfinite(len) ? n * (1.0f / len) : Vector3(0, 0, 0);
            }
            out.lo = out.hi = p.front();
            for (const Vector3& v : p) {
                out.lo = {std::min(out.lo.x, v.x), std::min(out.lo.y, v.y), std::min(out.lo.z, v.z)};
                out.hi = {std::max(out.hi.x, v.x), std::max(out.hi.y, v.y), std::max(out.hi.z, v.z)};
            }
        }
    }
};

// A bubble in a bare scene, dented by the game's MeshAnima over the frames.
struct DentScene {
    GameFramework::MineGame::MeshAnima* anima = nullptr;
    std::shared_ptr<Engine::Mesh> mesh;

    explicit DentScene(const PlateMesh& m) {
        BareEngine();
        Engine::SceneManager::RegisterScene("Dent", [this, &m](Engine::Scene&) {
            auto shared = std::make_shared<Engine::Mesh>();
            shared->setVertices(m.vertices);
            shared->setTriangles(m.triangles);
            Engine::GameObject* go = Engine::GameObject::Create("krev_pp1");
            go->AddComponent<Engine::MeshFilter>()->sharedMesh = shared;
            go->AddComponent<Engine::SphereCollider>();
            anima = go->AddComponent<GameFramework::MineGame::MeshAnima>();
            mesh = go->GetComponent<Engine::MeshFilter>()->mesh();
        });
        Engine::EngineLoop::Boot("Dent");
    }
    ~DentScene() { BareEngine(); }

    // The whole dent: its ten steps, one a frame, and the frame after the last.
    void Run() const {
        anima->OnEnter();
        Engine::EngineLoop::RunFrames(kDentFrames);
    }
    static constexpr int kDentFrames = 10;
};

bool SameDent(const Engine::Mesh& m, const Dented& d) {
    if (m.vertices() != d.vertices || m.normals().size() != d.normals.size()) return false;
    for (size_t i = 0; i < d.normals.size(); ++i)
        if ((m.normals()[i] - d.normals[i]).magnitude() > 1e-6f) return false;
    Engine::Bounds b;
    b.SetMinMax(d.lo, d.hi);
    return (m.bounds().center - b.center).magnitude() <= 1e-6f && (m.bounds().extents - b.extents).magnitude() <= 1e-6f;
}

void BM_MeshAnimaDent(benchmark::State& state) {
    const PlateMesh dome = Dome(static_cast<int>(state.range(0)));
    DentScene ours(dome);
    if (!BenchSupport::Check(state, ours.anima && ours.mesh, "the bubble has no MeshAnima or mesh")) return;
    ours.Run();
    PlainDent peer(dome);
    peer.Run();
    if (!BenchSupport::Check(state, SameDent(*ours.mesh, peer.out), "the dented mesh differs from the plain loop's"))
        return;
    // The dent is over: more frames change nothing.
    Engine::EngineLoop::RunFrames(3);
    if (!BenchSupport::Check(state, SameDent(*ours.mesh, peer.out), "the dent went on past its ten steps")) return;
    BenchSupport::Versus(state, BenchSupport::Arg("BM_PlainVertexLoopDent", state), 1.5);
    for (auto _ : state) ours.Run();
    state.counters["vertices"] = static_cast<double>(dome.vertices.size());
}
BENCHMARK(BM_MeshAnimaDent)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_PlainVertexLoopDent(benchmark::State& state) {
    PlainDent peer(Dome(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        peer.Run();
        benchmark::DoNotOptimize(peer.out.vertices.data());
        benchmark::DoNotOptimize(peer.out.normals.data());
    }
}
BENCHMARK(BM_PlainVertexLoopDent)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace PlayBench

int main(int argc, char** argv) {
    GameFramework::RegisterAllTypes();
    return BenchSupport::RunBenchmarks(argc, argv);
}
