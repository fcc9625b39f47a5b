// The game's generated levels (tools/make_levels.py) as they are packed from its
// build description: one bundle per row of "LevelConfig", holding the level's
// template first and then the meshes, materials and picture it names; the
// templates' pieces, parts, slots and bubbles by their names and components; the
// pieces tile the board, cover their slots at the origin and start below the board
// inside the camera's view; and the level scene "SampleScene".
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/AssetBundle.h"
#include "platform/Material.h"
#include "platform/Texture.h"
#include "tests/media/PackedGame.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/GamePacker.h"

namespace LevelContentTests {

namespace json = boost::json;
using namespace GameFramework;

// The board (the picture) and the camera's view, in world units.
constexpr double kBoardX0 = -3.6, kBoardY0 = 2.2, kBoardSize = 7.2;
// Half of the 10.8 x 23.4 view. With the camera centred on x 0 and y 0, visible points have x from
// -5.4 to 5.4 and y from -11.7 to 11.7.
constexpr double kViewHalfWidth = 5.4, kViewHalfHeight = 11.7;
// Slack for comparing coordinates and areas that went through decimal text.
constexpr double kEps = 1e-3;

// Name prefixes that tell the template's nodes apart. A slot's name is derived from its part's by
// swapping the first prefix for the second.
const std::string kPiece = "krev_pt", kSlot = "krev_bj", kBubble = "krev_pp";

// rfind with position 0 can match only at the start, so the rest of the string is not searched.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A node without a "name" makes at() throw, which gtest reports as a failed test.
std::string NameOf(const json::value& node) { return std::string(node.at("name").as_string()); }

// A leaf may leave "children" out. The static empty array gives the returned reference something
// that outlives the call.
const json::array& ChildrenOf(const json::value& node) {
    static const json::array none;
    const auto* c = node.as_object().if_contains("children");
    return c ? c->as_array() : none;
}

// Gives the first component of that type, or null. The pointer leads into the JSON tree and is
// valid only while that tree lives unchanged.
const json::object* ComponentOf(const json::value& node, const std::string& type) {
    if (const auto* list = node.as_object().if_contains("components"))
        for (const auto& c : list->as_array())
            if (c.at("type").as_string() == type) return &c.as_object();
    return nullptr;
}

// A component without an "enabled" field counts as enabled, so a test that expects it off needs an
// explicit false.
bool EnabledOf(const json::object& component) {
    const auto* e = component.if_contains("enabled");
    return !e || e->as_bool();
}

// to_number accepts integers as well as decimals, so both 0 and 0.5 can stand in one array.
std::vector<double> Numbers(const json::value& v) {
    std::vector<double> out;
    for (const auto& e : v.as_array()) out.push_back(e.to_number<double>());
    return out;
}

// A node's local position ([0, 0, 0] without one) and rotation (identity without one).
std::vector<double> PositionOf(const json::value& node) {
    const auto* t = node.as_object().if_contains("transform");
    const auto* p = t ? t->as_object().if_contains("position") : nullptr;
    return p ? Numbers(*p) : std::vector<double>{0, 0, 0};
}
std::vector<double> RotationOf(const json::value& node) {
    const auto* t = node.as_object().if_contains("transform");
    const auto* r = t ? t->as_object().if_contains("rotation") : nullptr;
    return r ? Numbers(*r) : std::vector<double>{0, 0, 0, 1};
}

// A missing component field or a value that is no asset reference throws here instead of giving an
// empty path.
std::string AssetOf(const json::object& component, const char* field) {
    return std::string(component.at("fields").at(field).at("asset").as_string());
}

// Every {"asset": path} in a JSON tree.
void CollectAssets(const json::value& v, std::set<std::string>& out) {
    if (v.is_object()) {
        const auto& o = v.as_object();
        // Only an object whose single key is "asset" counts as a reference. An object with further
        // keys is just walked like the rest of the tree.
        if (o.size() == 1 && o.contains("asset") && o.at("asset").is_string()) out.insert(std::string(o.at("asset").as_string()));
        for (const auto& [k, e] : o) CollectAssets(e, out);
    } else if (v.is_array()) {
        for (const auto& e : v.as_array()) CollectAssets(e, out);
    }
}

// Mesh data as read from JSON: uv and normals run parallel to vertices, and triangles holds three
// vertex indices per face.
struct Mesh {
    std::vector<std::vector<double>> vertices, uv, normals;
    std::vector<int> triangles;
};

// One row of the level table with its opened bundle and parsed template. Pointers handed out by
// the helpers below lead into root, so the Level must outlive them.
struct Level {
    int id = 0;
    std::string name, folder;  // "Level1", "assets/prefabs/level1.prefab/"
    std::shared_ptr<Engine::AssetBundle> bundle;
    json::value root;

    // A failed read records a test failure and returns JSON null, so the caller has to check the
    // kind before using the value as an object.
    json::value Json(const std::string& path) const {
        const Engine::BundleAssetInfo* info = bundle->Find(path);
        std::vector<uint8_t> bytes;
        if (!info || !bundle->ReadEntry(info->entry, bytes)) {
            ADD_FAILURE() << name << ": no readable asset " << path;
            return nullptr;
        }
        return json::parse(std::string(bytes.begin(), bytes.end()));
    }
    Mesh MeshOf(const std::string& path) const {
        const json::value v = Json(path);
        Mesh m;
        // An unreadable asset gives an empty mesh. Json has already recorded the failure, unless
        // the asset parsed to something other than an object.
        if (!v.is_object()) return m;
        for (const auto& e : v.at("vertices").as_array()) m.vertices.push_back(Numbers(e));
        for (const auto& e : v.at("uv").as_array()) m.uv.push_back(Numbers(e));
        for (const auto& e : v.at("normals").as_array()) m.normals.push_back(Numbers(e));
        for (const auto& e : v.at("triangles").as_array()) m.triangles.push_back(static_cast<int>(e.as_int64()));
        return m;
    }
};

// (b - a) x (c - a)
std::vector<double> Cross(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& c) {
    // The z of the result is twice the triangle's signed area in the xy plane. For (0,0), (0,1),
    // (1,0) it is 0 * 0 - 1 * 1 = -1, so the area is 0.5 and the normal points to -z.
    const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const double vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// Whether (x, y) lies in one of the mesh's triangles (seen in the xy plane).
bool Covers(const Mesh& m, double x, double y) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const auto& a = m.vertices[static_cast<size_t>(m.triangles[t])];
        const auto& b = m.vertices[static_cast<size_t>(m.triangles[t + 1])];
        const auto& c = m.vertices[static_cast<size_t>(m.triangles[t + 2])];
        // Positive when the point lies left of the line from p to q, negative when right, zero on
        // it. For p (0,0), q (1,0) and the point (0,1) it is 1.
        const auto side = [&](const std::vector<double>& p, const std::vector<double>& q) {
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
        };
        const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        // Accepting either sign makes the winding irrelevant, and zero counts, so a point on an
        // edge or a corner is covered.
        if ((s1 <= 0 && s2 <= 0 && s3 <= 0) || (s1 >= 0 && s2 >= 0 && s3 >= 0)) return true;
    }
    return false;
}

// Packs the game's level bundles and level scene into the test's data folder, then opens a bundle
// per row of the level table. The tests read the packed result through levels, so they check what
// the packer wrote rather than its input. PartsOf and RootChild give them one view of the template
// tree.
class LevelContentTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The filter picks the level templates and the one scene. The returned count is checked
        // below against the table, so a bundle without a row, or a row without one, is noticed.
        const int packed = MediaTests::PackGameBundles(
            [](const std::string& path) { return StartsWith(path, "Prefabs/") || path == "Scene/SampleScene.vantor"; },
            root_.path(), dataDir());
        // The scene accounts for one bundle, so more than one means at least one level was packed.
        ASSERT_GT(packed, 1);
        const json::value rows = json::parse(
            TestSupport::ReadFile(TestSupport::SourceDir() + "/content/puzzle/assets/Data/Config/LevelConfig.json"));
        for (const auto& row : rows.as_array()) {
            Level level;
            level.id = static_cast<int>(row.at("levelId").as_int64());
            level.name = std::string(row.at("levelName").as_string());
            // Paths inside a bundle are lower case while the table's names are not: "Level1" gives
            // "assets/prefabs/level1.prefab/".
            level.folder = "assets/prefabs/" + Engine::AsciiLower(level.name) + ".prefab/";
            level.bundle = Open("prefabs/" + Engine::AsciiLower(level.name) + ".prefab.vantor3d");
            // Stops before the bundle is used. A fatal failure here returns from SetUp with the
            // rows so far in levels.
            ASSERT_TRUE(level.bundle) << level.name;
            level.root = level.Json(level.folder + Engine::AsciiLower(level.name) + ".prefab");
            ASSERT_TRUE(level.root.is_object()) << level.name;
            levels.push_back(std::move(level));
        }
        ASSERT_EQ(static_cast<int>(levels.size()), packed - 1) << "one bundle per level row, and the scene";
    }
    void TearDown() override {
        // levels still shares ownership of these bundles, so dropping the pointers would not be
        // enough. They are unloaded explicitly, before the base fixture is torn down.
        for (auto& b : opened_) b->Unload(true);
        FrameworkTest::TearDown();
    }
    // Returns null when the bundle cannot be loaded. A loaded one is remembered so TearDown can
    // unload it, which means tests should open bundles through here.
    std::shared_ptr<Engine::AssetBundle> Open(const std::string& bundleName) {
        auto b = Engine::AssetBundle::LoadFromFile(dataDir() + "/assets/Android/puzzle/" + Packer::StoredName(bundleName));
        if (b) opened_.push_back(b);
        return b;
    }
    // Every part of a level: the piece when it has a mesh collider, else each child.
    struct Part {
        // For a piece that is its own part both pointers are equal; for a piece of several parts
        // node is a child of piece. Both lead into the level's JSON tree.
        const json::value* piece;
        const json::value* node;
    };
    // A piece with a mesh collider gives one entry. A piece without one and with three children
    // gives three entries, and the piece itself is not listed. Slots are skipped by their prefix.
    static std::vector<Part> PartsOf(const Level& level) {
        std::vector<Part> out;
        for (const auto& child : ChildrenOf(level.root)) {
            if (!StartsWith(NameOf(child), kPiece)) continue;
            if (ComponentOf(child, "Engine.MeshCollider")) out.push_back({&child, &child});
            else
                for (const auto& part : ChildrenOf(child)) out.push_back({&child, &part});
        }
        return out;
    }
    // Looks at the root's direct children only, where the slots live, and returns null when none
    // has the name.
    static const json::value* RootChild(const Level& level, const std::string& name) {
        for (const auto& child : ChildrenOf(level.root))
            if (NameOf(child) == name) return &child;
        return nullptr;
    }

    std::vector<Level> levels;

private:
    std::vector<std::shared_ptr<Engine::AssetBundle>> opened_;
};

// The table numbers its levels 1 to n; the build description packs one bundle per
// row and no other level bundle; level 1 is the first pack's.
TEST_F(LevelContentTest, TheLevelTableAndTheBuildDescriptionAgree) {
    ASSERT_GE(levels.size(), 4u);
    // Sets make the comparison independent of the order in the build description. Paths there keep
    // their capitals, so the expected names are built from levelName and not from the lower-case
    // bundle names.
    std::set<std::string> described;
    const json::value d = json::parse(TestSupport::ReadFile(TestSupport::SourceDir() + "/content/puzzle/build.json"));
    for (const auto& b : d.at("bundles").as_array()) {
        const std::string path(b.at("path").as_string());
        if (!StartsWith(path, "Prefabs/")) continue;
        described.insert(path);
        EXPECT_FALSE(b.as_object().contains("dependencies")) << path << ": a level bundle stands alone";
    }
    std::set<std::string> rows;
    for (size_t i = 0; i < levels.size(); ++i) {
        // The row order matters as well as the numbers: the row at index 0 must be level 1, named
        // "Level1".
        EXPECT_EQ(levels[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i].name, "Level" + std::to_string(i + 1));
        rows.insert("Prefabs/" + levels[i].name + ".prefab");
    }
    EXPECT_EQ(described, rows);
    // Compares the whole array, so a second entry in the first pack fails too.
    EXPECT_EQ(d.at("firstpack"), (json::array{"Prefabs/Level1.prefab"}));
}

// A level's bundle lists its template first (the bundle's main object), then the
// picture, its three materials and the meshes; everything the template and the
// materials name is in it and nothing else is.
TEST_F(LevelContentTest, EachBundleHoldsItsTemplateFirstAndWhatItNames) {
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        const auto& assets = level.bundle->assets();
        ASSERT_FALSE(assets.empty());
        EXPECT_EQ(assets.front().path, level.folder + Engine::AsciiLower(level.name) + ".prefab");
        EXPECT_EQ(assets.front().type, "prefab");
        std::map<std::string, std::string> kinds;
        // A path that is not in the bundle reads as an empty string through operator[], so the
        // checks below fail with a message instead of throwing.
        for (const auto& a : assets) kinds[a.path] = a.type;
        EXPECT_EQ(kinds[level.folder + "picture.png"], "texture");
        for (const char* m : {"picture.mat", "slot.mat", "bubble.mat"}) EXPECT_EQ(kinds[level.folder + m], "material") << m;

        // The template does not name the picture directly in every case the test cares about, so
        // the references inside the three materials are gathered as well.
        std::set<std::string> named;
        CollectAssets(level.root, named);
        for (const char* m : {"picture.mat", "slot.mat", "bubble.mat"}) CollectAssets(level.Json(level.folder + m), named);
        std::set<std::string> listed;
        // The template is left out by its address as the first entry, because it is the thing that
        // names the others.
        for (const auto& a : assets)
            if (&a != &assets.front()) listed.insert(a.path);
        // Equality works both ways: a reference with no asset behind it fails, and so does an
        // asset nothing refers to.
        EXPECT_EQ(named, listed);
        size_t meshes = 0;
        for (const auto& path : listed) meshes += path.ends_with(".mesh");
        // A slot shares the mesh of its part and the bubbles share one dome, so a level of 5 parts
        // has 6 meshes.
        EXPECT_EQ(meshes, PartsOf(level).size() + 1) << "one mesh a part and the bubbles' dome";

        auto picture = level.bundle->LoadAsset<Engine::Texture2D>(level.folder + "picture.png");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 256);
        EXPECT_EQ(picture->height(), 256);
        auto pieces = level.bundle->LoadAsset<Engine::Material>(level.folder + "picture.mat");
        ASSERT_TRUE(pieces);
        // Compares the loaded objects, so the material must resolve to the very texture the bundle
        // gave above.
        EXPECT_EQ(pieces->mainTexture(), picture);
        auto slots = level.bundle->LoadAsset<Engine::Material>(level.folder + "slot.mat");
        ASSERT_TRUE(slots);
        EXPECT_TRUE(slots->HasColor(Engine::Material::kColorProperty));
        EXPECT_EQ(slots->color(), Engine::Color(1, 1, 1, 1));
        EXPECT_FALSE(slots->mainTexture());
    }
}

// Pieces and slots are the root's children, parts are a piece with a mesh collider
// or the children of one without; each part has its slot (its name with every
// "krev_pt" as "krev_bj"), white, without a collider, behind it, of the same
// mesh; every child of a part is a bubble: a dome that dents (a disabled sphere
// collider and a disabled mesh animation) or a plain one.
TEST_F(LevelContentTest, TemplatesNameTheirPiecesPartsSlotsAndBubbles) {
    // Counted over all levels, because a level need not have a piece of several parts.
    int multiPart = 0;
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        EXPECT_EQ(NameOf(level.root), level.name);
        int pieces = 0, slots = 0, plain = 0;
        // Pieces, slots and bubbles of a level share this set, so a bubble may not repeat the name
        // of a piece either.
        std::set<std::string> names;
        for (const auto& child : ChildrenOf(level.root)) {
            const std::string name = NameOf(child);
            EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
            if (StartsWith(name, kPiece)) {
                ++pieces;
                // Without a collider the piece is just a holder: it must have no mesh of its own
                // and at least two parts.
                if (!ComponentOf(child, "Engine.MeshCollider")) {
                    ++multiPart;
                    EXPECT_FALSE(ComponentOf(child, "Engine.MeshFilter")) << name;
                    EXPECT_GE(ChildrenOf(child).size(), 2u) << name;
                }
            } else {
                EXPECT_TRUE(StartsWith(name, kSlot)) << "neither piece nor slot: " << name;
                ++slots;
            }
        }
        EXPECT_GE(pieces, 3);
        EXPECT_LE(pieces, 8);
        const auto parts = PartsOf(level);
        // The lookup by name below finds a missing slot; this count also finds a slot left over
        // without a part.
        EXPECT_EQ(static_cast<size_t>(slots), parts.size()) << "one slot a part";
        for (const Part& part : parts) {
            const std::string name = NameOf(*part.node);
            SCOPED_TRACE(name);
            ASSERT_TRUE(StartsWith(name, kPiece));
            const auto* collider = ComponentOf(*part.node, "Engine.MeshCollider");
            const auto* filter = ComponentOf(*part.node, "Engine.MeshFilter");
            const auto* renderer = ComponentOf(*part.node, "Engine.MeshRenderer");
            ASSERT_TRUE(collider && filter && renderer);
            EXPECT_EQ(AssetOf(*collider, "sharedMesh"), AssetOf(*filter, "sharedMesh"));
            EXPECT_EQ(AssetOf(*renderer, "sharedMaterial"), level.folder + "picture.mat");
            // Parts of a holder sit at its origin, so the piece's position alone places their
            // meshes. The tiling test relies on this when it adds only the piece's position.
            if (part.node != part.piece) {
                EXPECT_EQ(PositionOf(*part.node), (std::vector<double>{0, 0, 0}));
            }

            std::string slotName = name;
            // Replaces each occurrence and searches on from the same place: "krev_pt1_krev_pt2"
            // becomes "krev_bj1_krev_bj2". The loop ends because the new text does not contain the
            // old prefix.
            for (size_t at = slotName.find(kPiece); at != std::string::npos; at = slotName.find(kPiece, at))
                slotName.replace(at, kPiece.size(), kSlot);
            const json::value* slot = RootChild(level, slotName);
            ASSERT_TRUE(slot) << slotName;
            EXPECT_FALSE(ComponentOf(*slot, "Engine.MeshCollider"));
            EXPECT_FALSE(ComponentOf(*slot, "Engine.SphereCollider"));
            const auto* slotFilter = ComponentOf(*slot, "Engine.MeshFilter");
            const auto* slotRenderer = ComponentOf(*slot, "Engine.MeshRenderer");
            ASSERT_TRUE(slotFilter && slotRenderer);
            EXPECT_EQ(AssetOf(*slotFilter, "sharedMesh"), AssetOf(*filter, "sharedMesh"));
            EXPECT_EQ(AssetOf(*slotRenderer, "sharedMaterial"), level.folder + "slot.mat");
            // The mesh's vertices are already in board coordinates, so a slot at x 0, y 0 shows
            // exactly where its part belongs. The camera looks from -z, so a larger z is further
            // back.
            const auto at = PositionOf(*slot);
            EXPECT_EQ(at[0], 0);
            EXPECT_EQ(at[1], 0);
            EXPECT_GT(at[2], 0) << "behind the pieces";

            ASSERT_FALSE(ChildrenOf(*part.node).empty()) << "a part without bubbles";
            for (const auto& bubble : ChildrenOf(*part.node)) {
                SCOPED_TRACE(NameOf(bubble));
                EXPECT_TRUE(StartsWith(NameOf(bubble), kBubble));
                EXPECT_TRUE(names.insert(NameOf(bubble)).second) << "a bubble's name twice";
                const auto* f = ComponentOf(bubble, "Engine.MeshFilter");
                ASSERT_TRUE(f && ComponentOf(bubble, "Engine.MeshRenderer"));
                EXPECT_EQ(AssetOf(*f, "sharedMesh"), level.folder + "bubble.mesh");
                EXPECT_FALSE(ComponentOf(bubble, "Engine.MeshCollider")) << "added when the bubbles start";
                const auto* sphere = ComponentOf(bubble, "Engine.SphereCollider");
                const auto* anima = ComponentOf(bubble, "GameFramework.MineGame.MeshAnima");
                // Both or neither: the comparison fails when just one of the two is present.
                EXPECT_EQ(sphere != nullptr, anima != nullptr) << "a sphere collider goes with a mesh animation";
                // A bubble with neither component is a plain one and has no further fields to
                // check.
                if (!sphere) {
                    ++plain;
                    continue;
                }
                // Off while the pieces are placed: a ray there must reach the part.
                EXPECT_FALSE(EnabledOf(*sphere));
                EXPECT_FALSE(EnabledOf(*anima));
                EXPECT_GT(sphere->at("fields").at("radius").to_number<double>(), 0);
            }
        }
        EXPECT_GE(plain, 1) << "a few plain bubbles";
    }
    EXPECT_GE(multiPart, 1) << "some level has a piece of several parts";
}

// The parts' meshes tile the board (areas, UVs into the picture, faces toward the
// camera at -z); at its start every piece lies inside the view and below the
// board; bubbles sit on their part with the dome's cap (+z) turned to the camera.
TEST_F(LevelContentTest, PiecesTileTheBoardAndStartBelowItInView) {
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        // Sum of the triangle areas over the parts of this level, compared with the board's area
        // at the end.
        double covered = 0;
        for (const Part& part : PartsOf(level)) {
            SCOPED_TRACE(NameOf(*part.node));
            const Mesh m = level.MeshOf(AssetOf(*ComponentOf(*part.node, "Engine.MeshFilter"), "sharedMesh"));
            ASSERT_GE(m.vertices.size(), 3u);
            ASSERT_EQ(m.uv.size(), m.vertices.size());
            ASSERT_EQ(m.normals.size(), m.vertices.size());
            ASSERT_EQ(m.triangles.size() % 3, 0u);
            // Taken from the piece and not the part, since a part of a holder has no offset of its
            // own.
            const auto start = PositionOf(*part.piece);
            for (size_t i = 0; i < m.vertices.size(); ++i) {
                const auto& v = m.vertices[i];
                EXPECT_GE(v[0], kBoardX0 - kEps);
                EXPECT_LE(v[0], kBoardX0 + kBoardSize + kEps);
                EXPECT_GE(v[1], kBoardY0 - kEps);
                EXPECT_LE(v[1], kBoardY0 + kBoardSize + kEps);
                EXPECT_EQ(v[2], 0);
                // Maps the board onto 0 to 1 in both directions: x 0 gives (0 + 3.6) / 7.2 = 0.5,
                // and y 5.8 gives (5.8 - 2.2) / 7.2 = 0.5. A placed piece therefore shows the part
                // of the picture that belongs there.
                EXPECT_NEAR(m.uv[i][0], (v[0] - kBoardX0) / kBoardSize, 1e-4);
                EXPECT_NEAR(m.uv[i][1], (v[1] - kBoardY0) / kBoardSize, 1e-4);
                EXPECT_EQ(m.normals[i], (std::vector<double>{0, 0, -1}));
                // Where the vertex lies at the start. The checks above use the unmoved vertex,
                // which is its place once the piece sits at the origin.
                const double x = v[0] + start[0], y = v[1] + start[1];
                EXPECT_LE(std::fabs(x), kViewHalfWidth);
                EXPECT_GE(y, -kViewHalfHeight);
                EXPECT_LT(y, kBoardY0) << "starts below the board";
            }
            for (size_t t = 0; t < m.triangles.size(); t += 3) {
                const auto n = Cross(m.vertices[static_cast<size_t>(m.triangles[t])],
                                     m.vertices[static_cast<size_t>(m.triangles[t + 1])],
                                     m.vertices[static_cast<size_t>(m.triangles[t + 2])]);
                EXPECT_LT(n[2], 0) << "faces the camera";
                // n[2] is minus twice the area for a face turned to -z, so a face turned the wrong
                // way would also lower the sum.
                covered += -n[2] / 2;
            }
            for (const auto& bubble : ChildrenOf(*part.node)) {
                const auto at = PositionOf(bubble);
                // A bubble's position is relative to its part, as are the mesh's vertices, so the
                // two compare without adding the start offset.
                EXPECT_TRUE(Covers(m, at[0], at[1])) << NameOf(bubble) << " lies off its part";
                EXPECT_EQ(at[2], 0);
                // The quaternion is in x, y, z, w order. A half turn round y sends +z to -z, which
                // brings the cap of the dome to the camera's side.
                EXPECT_EQ(RotationOf(bubble), (std::vector<double>{0, 1, 0, 0})) << "half a turn round y";
            }
        }
        // The board's area is 7.2 * 7.2 = 51.84. As the vertices were found to lie on the board, a
        // missing part shows as a smaller sum.
        EXPECT_NEAR(covered, kBoardSize * kBoardSize, kEps) << "the parts tile the board";

        // The dome: the base at z 0, the cap at the sphere's radius, faces outward.
        const Mesh dome = level.MeshOf(level.folder + "bubble.mesh");
        ASSERT_FALSE(dome.vertices.empty());
        // The start values are chosen so that bottom ends at 0 only if some vertex lies at z 0 and
        // none below it.
        double top = 0, bottom = 1;
        for (const auto& v : dome.vertices) {
            top = std::max(top, v[2]);
            bottom = std::min(bottom, v[2]);
        }
        EXPECT_EQ(bottom, 0);
        const json::object* sphere = nullptr;
        // Takes the first bubble with a sphere collider. The pointer stays valid after the loop
        // because it leads into level.root, not into the temporary list of parts.
        for (const Part& part : PartsOf(level))
            for (const auto& bubble : ChildrenOf(*part.node))
                if (!sphere) sphere = ComponentOf(bubble, "Engine.SphereCollider");
        ASSERT_TRUE(sphere);
        EXPECT_NEAR(top, sphere->at("fields").at("radius").to_number<double>(), kEps);
        for (size_t t = 0; t < dome.triangles.size(); t += 3) {
            const auto& a = dome.vertices[static_cast<size_t>(dome.triangles[t])];
            const auto& b = dome.vertices[static_cast<size_t>(dome.triangles[t + 1])];
            const auto& c = dome.vertices[static_cast<size_t>(dome.triangles[t + 2])];
            const auto n = Cross(a, b, c);
            // The sum of the corners is three times the centre, and only its sign matters. A face
            // with normal (0, 0, 1) and corners at z 1 gives 3, so it faces away from the origin.
            double outward = 0;  // against the triangle's centre, seen from the base's
            for (size_t k = 0; k < 3; ++k) outward += n[k] * (a[k] + b[k] + c[k]);
            EXPECT_GT(outward, 0) << "triangle " << t / 3;
        }
    }
}

// The level scene: the orthographic "Main Camera" at z -10 whose view is the 10.8 x
// 23.4 reference screen, and the game controller's level root (at the origin, where
// placed pieces go), celebration animation and inactive effect, all in its tree.
TEST_F(LevelContentTest, TheLevelSceneHoldsTheCameraAndTheControllersObjects) {
    // Opened here and not in SetUp, because the scene has no row in the level table. Open still
    // registers it for unloading.
    auto scene = Open("scene/samplescene.vantor.vantor3d");
    ASSERT_TRUE(scene);
    const Engine::BundleAssetInfo* info = scene->Find("assets/scene/samplescene.vantor/samplescene.scene");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, "scene");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(scene->ReadEntry(info->entry, bytes));
    // A scene file is an array of root nodes, unlike a template, which is a single node.
    const json::value roots = json::parse(std::string(bytes.begin(), bytes.end()));
    const json::value* camera = nullptr;
    const json::value* holder = nullptr;
    // The camera is found by its name, the controller's object by its component, so that object
    // may have any name.
    for (const auto& root : roots.as_array()) {
        if (NameOf(root) == "Main Camera") camera = &root;
        if (ComponentOf(root, "GameFramework.MineGame.GameController")) holder = &root;
    }
    ASSERT_TRUE(camera);
    EXPECT_EQ(PositionOf(*camera), (std::vector<double>{0, 0, -10}));
    const auto* cam = ComponentOf(*camera, "Engine.Camera");
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->at("fields").at("orthographic").as_bool());
    // The orthographic size is half the height of the view, so 11.7 gives the full 23.4.
    EXPECT_DOUBLE_EQ(cam->at("fields").at("orthographicSize").to_number<double>(), kViewHalfHeight);

    ASSERT_TRUE(holder);
    const auto& fields = ComponentOf(*holder, "GameFramework.MineGame.GameController")->at("fields").as_object();
    EXPECT_DOUBLE_EQ(fields.at("placePercentage").to_number<double>(), 0.7);
    // Follows a reference of the controller to the node it names. The text before '#' is the
    // child's name and the rest is a component type; without a '#' the whole text is the name.
    // Only direct children are searched, and a miss records a failure and returns null.
    const auto child = [&](const char* field) -> const json::value* {
        const std::string ref(fields.at(field).at("ref").as_string());
        const std::string path = ref.substr(0, ref.find('#'));
        for (const auto& c : ChildrenOf(*holder))
            if (NameOf(c) == path) return &c;
        ADD_FAILURE() << field << ": no child " << path;
        return nullptr;
    };
    const json::value* levelRoot = child("LevelRoot");
    ASSERT_TRUE(levelRoot);
    // Holder and level root both at the origin, and the root unrotated, keep local positions equal
    // to world positions. Placed pieces then line up with the board coordinates in their meshes.
    EXPECT_EQ(PositionOf(*levelRoot), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(PositionOf(*holder), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(RotationOf(*levelRoot), (std::vector<double>{0, 0, 0, 1}));
    const json::value* celebration = child("animation");
    ASSERT_TRUE(celebration);
    // The lookup above ignores what follows '#', so the component type in the reference is checked
    // here.
    EXPECT_EQ(std::string(fields.at("animation").at("ref").as_string()), NameOf(*celebration) + "#Engine.Animation");
    const auto* animation = ComponentOf(*celebration, "Engine.Animation");
    ASSERT_TRUE(animation);
    EXPECT_FALSE(EnabledOf(*animation)) << "enabled by the win sequence";
    const json::value* effect = child("effect");
    ASSERT_TRUE(effect);
    // Needs an explicit "active" field: at() throws when it is absent, so a node that relies on a
    // default does not pass.
    EXPECT_FALSE(effect->at("active").as_bool());
}

}  // namespace LevelContentTests
