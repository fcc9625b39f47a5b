// The memory pages over the stand-in's loaded objects: duplicates, the row limit,
// the plural in the title, the summary's order, the kept sample, and the pages'
// paths in the debugger tree on the shared information window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/util/UtilityText.h"
#include "debugger/DebuggerWindowTable.h"
#include "debugger/memory/RuntimeMemoryWindows.h"
#include "platform/AnimationClip.h"
#include "platform/AssetBundle.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/ScriptableObject.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "tests/debugger/DebuggerFixture.h"

namespace MemoryPagesTests {

using namespace GameFramework;

// What the pages draw: the title, the buttons with their actions, the columns.
class RecordingWindow : public IInformationWindow {
public:
    Engine::RectTransform* rectTransform() const override { return nullptr; }
    // Matches the three strings that the columns start with and that Reset restores.
    int TextCount() const override { return 3; }
    void SetTitle(const std::string& text) override { title = text; }
    // Label and action are appended together, so an index into the labels is also the index that
    // Press takes. No button object comes back, since a test presses through the stored action.
    Engine::Button* AddButton(const std::string& label, std::function<void()> action) override {
        buttons.push_back(label);
        actions.push_back(std::move(action));
        return nullptr;
    }
    // Goes back to the state of a new recorder: three empty columns rather than none, so that a
    // test may index columns[0] to columns[2] straight after it.
    void Reset() override {
        title.clear();
        buttons.clear();
        actions.clear();
        columns.assign(3, "");
    }
    // Replaces the whole list, so the number of columns is whatever the page passed. Lines
    // therefore checks its index before reading.
    void SetText(const std::vector<std::string>& texts) override { columns = texts; }
    void OnRefreshSize(const Engine::Vector2&, bool) override {}

    // The lines of a column (each line ends with a line feed).
    std::vector<std::string> Lines(size_t column) const {
        // A line counts once its line feed is reached: "a\nb\n" gives two lines, an empty column
        // gives none, and text after the last line feed would be left out. A column past the end
        // also gives an empty list.
        std::vector<std::string> out;
        if (column >= columns.size()) return out;
        std::string line;
        for (char c : columns[column]) {
            if (c == '\n') {
                out.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return out;
    }
    // Runs the action at once, in the caller's frame. A missing button makes at() throw, which
    // fails the test instead of reading past the vector.
    void Press(size_t button) { actions.at(button)(); }

    std::string title;
    std::vector<std::string> buttons;
    std::vector<std::function<void()>> actions;
    std::vector<std::string> columns = std::vector<std::string>(3);
};

// Types that exist in these tests only, each with its own short name and text bytes for a size.
class TenMegabytes : public Engine::TextAsset {
public:
    using TextAsset::TextAsset;
};
// Four of these at 256 KB make 1 MB, the same sum as two SmallFew at 512 KB, so the object count
// has to decide between the two types.
class SmallMany : public Engine::TextAsset {
public:
    using TextAsset::TextAsset;
};
class SmallFew : public Engine::TextAsset {
public:
    using TextAsset::TextAsset;
};
// Ties with EvenB on both size and count, one object of 100 bytes each, which leaves the type name
// to decide.
class EvenA : public Engine::TextAsset {
public:
    using TextAsset::TextAsset;
};
class EvenB : public Engine::TextAsset {
public:
    using TextAsset::TextAsset;
};
// Serves as a page type of its own with nothing loaded, and as a subtype listed on the
// ScriptableObject page.
class GameSettingsData : public Engine::ScriptableObject {};

// The text's length is the size the pages report. The caller has to hold the returned pointer
// until the sample is taken, or the object is gone before it can be counted.
template <class T = Engine::TextAsset>
std::shared_ptr<T> Bytes(const std::string& name, size_t count) {
    return std::make_shared<T>(name, std::vector<uint8_t>(count, 'x'));
}

// Hides the page's type argument behind the common base, so pages of different types fit in one
// case table. The page gets a raw window pointer, so the window has to be declared before the page
// and outlive it.
template <class T>
std::unique_ptr<RuntimeMemoryInformationPage> PageOf(IInformationWindow* window) {
    return std::make_unique<RuntimeMemoryInformationWindowKalm<T>>(window);
}

// The tests count four bytes for a pixel: 16 by 16 is 1024 bytes, 16 by 32 is 2048.
std::shared_ptr<Engine::Texture2D> Texture(const std::string& name, int w, int h) {
    auto t = std::make_shared<Engine::Texture2D>(w, h);
    t->setName(name);
    return t;
}

class MemoryPagesTest : public DebuggerTests::DebuggerFixture {
protected:
    // The clock is set after the base's set-up, so this time stands whatever the base does. The
    // single-digit minute and second show that the titles pad them: 16:05:09.
    void SetUp() override {
        DebuggerFixture::SetUp();
        Engine::Clock::SetLocalNow({2026, 12, 25, 16, 5, 9});
    }
    // Enters the page and lets a frame pass so that its next update refreshes.
    static void Enter(BaseInformationWindowKalm& page) {
        page.OnEnter();
        Engine::EngineLoop::Step();
    }
    // Runs past the refresh interval, then updates the page.
    static void Refresh(BaseInformationWindowKalm& page) {
        // Game time moves through the engine loop, not through the two zero arguments of OnUpdate,
        // so the frames have to run first for the update to find the interval over.
        Engine::EngineLoop::RunFrames(13);
        page.OnUpdate(0, 0);
    }
    RecordingWindow window;
};

TEST_F(MemoryPagesTest, EqualNeighboursAreMarkedAfterTheFirstOfTheirRun) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;  // width, height of textures all named "Same"
        int marked;                              // rows marked
        int64_t duplicateBytes;
    };
    // A run of n equal rows marks n - 1 of them: three textures of 1024 bytes give two marked rows
    // and 2048 duplicate bytes. In the last case 1024 and 2048 bytes differ, so the shared name
    // alone marks nothing.
    const std::vector<Case> cases = {
        {"two equal", {{16, 16}, {16, 16}}, 1, 1024},
        {"three equal", {{16, 16}, {16, 16}, {16, 16}}, 2, 2048},
        {"same name and type, sizes differ", {{16, 16}, {16, 32}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a case's textures are released before the next case.
        // Otherwise the "Same" rows of earlier cases would lengthen the run.
        std::vector<std::shared_ptr<Engine::Texture2D>> held;
        for (auto [w, h] : c.sizes) held.push_back(Texture("Same", w, h));
        RecordingWindow view;
        RuntimeMemoryInformationWindowKalm<Engine::Texture> page(&view);
        Enter(page);
        // The sample is taken before the page's first update, so that update already draws it and
        // no interval has to pass.
        view.Press(0);
        page.OnUpdate(0, 0);

        int marked = 0;
        int64_t markedBytes = 0;
        // Other textures may be loaded too, so the counts look at the rows named "Same" alone.
        for (const auto& r : page.records()) {
            if (r.Name != "Same" || !r.Highlight) continue;
            ++marked;
            markedBytes += r.Size;
        }
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(markedBytes, c.duplicateBytes);
        // Marked rows are yellow in all three columns; the first of a run is not.
        const auto col0 = view.Lines(0), col1 = view.Lines(1), col2 = view.Lines(2);
        // These assert because the loop below reads col1 and col2 with an index bounded by col0.
        ASSERT_EQ(col0.size(), col1.size());
        ASSERT_EQ(col0.size(), col2.size());
        int yellow = 0;
        // Starts at 1 to pass over the header, which also keeps i - 1 within the column.
        for (size_t i = 1; i < col0.size(); ++i) {
            if (col0[i] == "<color=yellow>Same</color>") {
                ++yellow;
                EXPECT_EQ(col1[i], "<color=yellow>Texture2D</color>");
                // The size text is not compared in full here; rfind from position 0 just tests
                // that it starts with the colour tag.
                EXPECT_EQ(col2[i].rfind("<color=yellow>", 0), 0u) << col2[i];
                EXPECT_NE(col0[i - 1].find("Same"), std::string::npos) << "a marked row follows its equal";
            }
        }
        EXPECT_EQ(yellow, c.marked);
        // The title counts duplicates over the whole sample, not just the "Same" rows, so the
        // expected text is built from the page's own totals. The plural stays even for one: a
        // count of 1 and 1024 bytes reads "while 1 Textures (1.00 KB) might be duplicated."
        if (page.duplicateCount() > 0) {
            EXPECT_NE(view.title.find(Utility::Text::Format(", while {0} Textures ({1}) might be duplicated.</b>",
                                                            page.duplicateCount(),
                                                            BaseInformationWindowKalm::FormatBytes(page.duplicateSize()))),
                      std::string::npos)
                << view.title;
        } else {
            EXPECT_EQ(view.title.find("might be duplicated"), std::string::npos) << view.title;
        }
    }
}

TEST_F(MemoryPagesTest, EqualNameAndSizeOfAnotherTypeIsNoDuplicate) {
    auto text = Bytes("Twin", 1000);
    // A thousand zero bytes against a thousand letters: name and size agree with the text asset
    // and the type alone differs.
    auto font = std::make_shared<Engine::Font>("Twin", std::vector<uint8_t>(1000));
    // A page over the base type Object puts fonts and text assets in one list, where the two
    // become neighbours.
    RuntimeMemoryInformationWindowKalm<Engine::Object> page(&window);
    Enter(page);
    window.Press(0);
    page.OnUpdate(0, 0);
    std::vector<std::string> twins;
    // A star is added to a highlighted row, so one comparison checks both order and marking. The
    // records are read in the page's sorted order, and other loaded objects are passed over.
    for (const auto& r : page.records())
        if (r.Name == "Twin") twins.push_back(r.Type + (r.Highlight ? "*" : ""));
    EXPECT_EQ(twins, (std::vector<std::string>{"Font", "TextAsset"})) << "by type on equal sizes, neither marked";
}

TEST_F(MemoryPagesTest, AManyObjectSampleCountsAllButShowsTheThreeHundredLargest) {
    std::vector<std::shared_ptr<Engine::Shader>> held;
    // Shader Si has i + 1 bytes of source, from 1 byte for S0 to 450 for S449. No two sizes are
    // equal, so the order by size is fixed without a tie.
    for (int i = 0; i < 450; ++i) held.push_back(std::make_shared<Engine::Shader>("S" + std::to_string(i), std::string(i + 1, ';')));
    RuntimeMemoryInformationWindowKalm<Engine::Shader> page(&window);
    Enter(page);
    window.Press(0);
    page.OnUpdate(0, 0);
    // The records keep the whole sample; the limit applies to the drawn rows alone, as the 301
    // lines below show.
    ASSERT_EQ(page.records().size(), 450u) << "no other shader is loaded";
    EXPECT_EQ(window.title.rfind("<b>450 Shaders (", 0), 0u) << window.title;
    const auto names = window.Lines(0);
    ASSERT_EQ(names.size(), 301u) << "the header and 300 rows";
    EXPECT_EQ(names[0], "<b>Shader Name</b>");
    EXPECT_EQ(names[1], "S449") << "largest first";
    EXPECT_EQ(names[300], "S150") << "the 300th largest is the last shown";
    EXPECT_EQ(window.Lines(1).size(), 301u);
    EXPECT_EQ(window.Lines(2)[1], "450 Bytes");
}

TEST_F(MemoryPagesTest, TheTitleNamesThePageTypeWithAnSWhateverItEndsWith) {
    // With nothing of the type loaded: 0 objects, 0 bytes, no header, no rows.
    struct Case {
        std::function<std::unique_ptr<RuntimeMemoryInformationPage>(IInformationWindow*)> make;
        const char* typeName;
    };
    // Mesh shows that the plural is a plain "s" with no spelling rule: the sampled title reads "0
    // Meshs". GameSettingsData shows that the name comes from the page's own type, not from its
    // base.
    const std::vector<Case> cases = {
        {PageOf<Engine::Mesh>, "Mesh"},
        {PageOf<Engine::AnimationClip>, "AnimationClip"},
        {PageOf<Engine::ScriptableObject>, "ScriptableObject"},
        {PageOf<GameSettingsData>, "GameSettingsData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        RecordingWindow view;
        // Declared after the window it draws into, so it is destroyed first.
        auto p = c.make(&view);
        EXPECT_EQ(p->typeName(), c.typeName);
        Enter(*p);
        // Entering the page already sets the title and the button; the hint in the first column
        // comes with the first update.
        EXPECT_EQ(view.title, Utility::Text::Format("<b>{0} Runtime Memory Information</b>", c.typeName));
        EXPECT_EQ(view.buttons, std::vector<std::string>{Utility::Text::Format("Take Sample for {0}", c.typeName)});
        p->OnUpdate(0, 0);
        EXPECT_EQ(view.Lines(0), std::vector<std::string>{Utility::Text::Format("<b>Please take sample for {0} first.</b>", c.typeName)});
        EXPECT_TRUE(view.columns[1].empty() && view.columns[2].empty()) << "no value and no third text";
        // The update above used up the first refresh, so the new sample needs a whole interval
        // before it is drawn.
        view.Press(0);
        Refresh(*p);
        // The first 0 is the literal object count, while {0} is the type name.
        EXPECT_EQ(view.title, Utility::Text::Format("<b>0 {0}s (0 Bytes) obtained at 2026-12-25 16:05:09.</b>", c.typeName));
        EXPECT_TRUE(view.columns[0].empty() && view.columns[1].empty() && view.columns[2].empty());
    }
    // A subtype is listed under its own type on its base's page.
    auto settings = std::make_shared<GameSettingsData>();
    settings->setName("Tuning");
    RuntimeMemoryInformationWindowKalm<Engine::ScriptableObject> scriptable(&window);
    Enter(scriptable);
    window.Press(0);
    scriptable.OnUpdate(0, 0);
    EXPECT_EQ(window.Lines(0), (std::vector<std::string>{"<b>ScriptableObject Name</b>", "Tuning"}));
    EXPECT_EQ(window.Lines(1), (std::vector<std::string>{"<b>Type</b>", "GameSettingsData"}));
    // This object counts 0 bytes and still gets its row, unlike the empty sample above, which
    // draws not even a header.
    EXPECT_EQ(window.Lines(2), (std::vector<std::string>{"<b>Size</b>", "0 Bytes"}));
}

TEST_F(MemoryPagesTest, TheSummaryPutsLargerTypesFirstThenFewerObjectsThenNames) {
    std::vector<std::shared_ptr<Engine::TextAsset>> held;
    // The objects are created with SmallMany before SmallFew and b before a, against the expected
    // order, so creation order cannot pass for the sorting.
    held.push_back(Bytes<TenMegabytes>("big", 10u * 1024 * 1024));
    for (int i = 0; i < 4; ++i) held.push_back(Bytes<SmallMany>("many", 256u * 1024));
    for (int i = 0; i < 2; ++i) held.push_back(Bytes<SmallFew>("few", 512u * 1024));
    held.push_back(Bytes<EvenB>("b", 100));
    held.push_back(Bytes<EvenA>("a", 100));
    RuntimeMemorySummaryWindowKalm page(&window);
    Enter(page);
    EXPECT_EQ(window.title, "<b>Runtime Memory Summary</b>");
    EXPECT_EQ(window.buttons, std::vector<std::string>{"Take Sample"});
    page.OnUpdate(0, 0);
    EXPECT_EQ(window.Lines(0), std::vector<std::string>{"<b>Please take sample first.</b>"});
    // The hint was drawn by the previous update, so the sample waits for the next refresh.
    window.Press(0);
    Refresh(page);

    // The defaulted comparison lets whole vectors of rows be compared, which checks order, count
    // and size together.
    struct Row {
        std::string name, count, size;
        bool operator==(const Row&) const = default;
    };
    // The summary also lists types that the test did not create. Picking out these five keeps
    // their relative order, which is what is compared.
    const std::vector<std::string> mine = {"TenMegabytes", "SmallMany", "SmallFew", "EvenA", "EvenB"};
    const auto c0 = window.Lines(0), c1 = window.Lines(1), c2 = window.Lines(2);
    ASSERT_EQ(c0.size(), c1.size());
    ASSERT_EQ(c0.size(), c2.size());
    ASSERT_FALSE(c0.empty());
    EXPECT_EQ(c0[0], "<b>Type</b>");
    EXPECT_EQ(c1[0], "<b>Count</b>");
    EXPECT_EQ(c2[0], "<b>Size</b>");
    std::vector<Row> rows;
    for (size_t i = 1; i < c0.size(); ++i)
        if (std::find(mine.begin(), mine.end(), c0[i]) != mine.end()) rows.push_back({c0[i], c1[i], c2[i]});
    // 10 MB comes first. The two sums of 1 MB follow, two objects before four, then the two of 100
    // bytes by name.
    EXPECT_EQ(rows, (std::vector<Row>{{"TenMegabytes", "1", "10.00 MB"},
                                      {"SmallFew", "2", "1.00 MB"},
                                      {"SmallMany", "4", "1.00 MB"},
                                      {"EvenA", "1", "100 Bytes"},
                                      {"EvenB", "1", "100 Bytes"}}));
    // Adding up the counts of the types has to give the sample's count, so no sampled object is
    // left out or counted twice.
    int total = 0;
    for (const auto& r : page.typeRecords()) total += r.Count;
    EXPECT_EQ(total, page.sampleCount());
    // The sampled title keeps the heading as its first line. Count and size come from the page,
    // since other loaded objects are part of them.
    EXPECT_EQ(window.title, Utility::Text::Format("<b>Runtime Memory Summary</b>\n<b>{0} Objects ({1}) obtained at "
                                                  "2026-12-25 16:05:09.</b>",
                                                  page.sampleCount(), BaseInformationWindowKalm::FormatBytes(page.sampleSize())));
}

TEST_F(MemoryPagesTest, ASampleStaysThroughLeavingAndShutdownUntilTheButton) {
    // A keyframe counts 8 bytes: two give the 16 of this clip, and the single one of "Run" brings
    // the later total to 24.
    auto clip = std::make_shared<Engine::AnimationClip>("Walk", 1.0f,
                                                        std::vector<Engine::AnimationClip::Keyframe>{{0, 0}, {1, 1}});
    RuntimeMemoryInformationWindowKalm<Engine::AnimationClip> page(&window);
    Enter(page);
    window.Press(0);
    Refresh(page);
    const std::string first = "<b>1 AnimationClips (16 Bytes) obtained at 2026-12-25 16:05:09.</b>";
    EXPECT_EQ(window.title, first);

    // The time and the set of loaded clips both change before the page is left. A sample taken
    // anew by any of the next steps would show 17:00:00 and two clips.
    Engine::Clock::SetLocalNow({2026, 12, 25, 17, 0, 0});
    auto run = std::make_shared<Engine::AnimationClip>("Run", 1.0f, std::vector<Engine::AnimationClip::Keyframe>{{0, 0}});
    page.OnLeave();
    page.Shutdown();
    page.OnDebuggerSystemReopen();
    Enter(page);
    // Entering draws the plain title even though a sample is kept; the update after it brings the
    // sample back.
    EXPECT_EQ(window.title, "<b>AnimationClip Runtime Memory Information</b>") << "the entry title first";
    page.OnUpdate(0, 0);
    EXPECT_EQ(window.title, first) << "the kept sample at the first refresh";
    EXPECT_EQ(window.Lines(0), (std::vector<std::string>{"<b>AnimationClip Name</b>", "Walk"}));

    // The button replaces the sample, reading the clock and the loaded clips again. Walk stays
    // ahead of Run, 16 bytes against 8.
    window.Press(0);
    Refresh(page);
    EXPECT_EQ(window.title, "<b>2 AnimationClips (24 Bytes) obtained at 2026-12-25 17:00:00.</b>");
    EXPECT_EQ(window.Lines(0), (std::vector<std::string>{"<b>AnimationClip Name</b>", "Walk", "Run"}));
}

TEST_F(MemoryPagesTest, ARefreshWaitsForTheIntervalOfGameTime) {
    auto text = Bytes("notes", 10);
    RuntimeMemoryInformationWindowKalm<Engine::TextAsset> page(&window);
    Enter(page);
    // Uses up the refresh that entering allows, so the press below falls inside a running
    // interval.
    page.OnUpdate(0, 0);
    window.Press(0);
    // No frame passes between the press and this update, so the page keeps its old text.
    page.OnUpdate(0, 0);
    EXPECT_EQ(window.title, "<b>TextAsset Runtime Memory Information</b>") << "the sample shows at the next refresh";
    Refresh(page);
    EXPECT_EQ(window.title.rfind("<b>", 0), 0u);
    // The plural with the bracket occurs in the sampled title alone, so finding it shows that the
    // sample was drawn. The count is left open, as other text assets may be loaded.
    EXPECT_NE(window.title.find("TextAssets ("), std::string::npos) << window.title;
}

TEST(MemoryPageBytesTest, CountsBelowAKilobyteAreBytesLargerOnesTwoDecimalsOfTheirUnit) {
    struct Case {
        int64_t count;
        const char* text;
    };
    // A 64-bit constant keeps the products from overflowing an int: k to the fourth is already
    // 2^40. The largest case is 2^61, still within the range.
    const int64_t k = 1024;
    // The unit is chosen from the count before rounding: 1048575 is below 1048576 and stays in KB,
    // where 1023.999 prints as 1024.00. In the PB case the multiplication by 3 comes before the
    // division, so the half is not lost to integer division.
    const std::vector<Case> cases = {
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1024, "1.00 KB"},
        {1048575, "1024.00 KB"},  // below the megabyte, through a 32-bit float
        {1048576, "1.00 MB"},
        {k * k * k, "1.00 GB"},
        {k * k * k * k, "1.00 TB"},
        {k * k * k * k * k * 3 / 2, "1.50 PB"},
        {k * k * k * k * k * k * 2, "2.00 EB"},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseInformationWindowKalm::FormatBytes(c.count), c.text) << c.count;
}

// ----- the pages in the debugger tree -----

// An information window component that the pages can draw into.
class InformationWindowStandIn : public Engine::Cloneable<InformationWindowStandIn, Engine::Behaviour>,
                                 public RecordingWindow {
public:
    // Gives the pages the component's own transform, which the tree test compares as their root.
    // The cast gives null on an object without a RectTransform, so the template is created with
    // one.
    Engine::RectTransform* rectTransform() const override { return dynamic_cast<Engine::RectTransform*>(transform()); }
};

using MemoryPagesTreeTest = DebuggerTests::DebuggerFixture;

// The order is part of the expectation, as the lists are compared whole. The first entry is the
// summary page and the other ten are pages of one type each.
const std::vector<std::string> kMemoryPaths = {
    "Other/Profiler/Memory/Total",     "Other/Profiler/Memory/All",       "Other/Profiler/Memory/Texture",
    "Other/Profiler/Memory/Mesh",      "Other/Profiler/Memory/Material",  "Other/Profiler/Memory/Shader",
    "Other/Profiler/Memory/Animation", "Other/Profiler/Memory/Audio",     "Other/Profiler/Memory/Font",
    "Other/Profiler/Memory/Text",      "Other/Profiler/Memory/Scriptable",
};

// Goes through the debugger's instance and its full window, so a tree has to be placed and stepped
// before the call.
std::vector<std::string> TablePaths() {
    std::vector<std::string> out;
    for (const auto& [path, window] : DebuggerSystemKalm::I()->m_WindowFull->pathTable()) out.push_back(path);
    return out;
}

// The memory pages' entries of the window table, added again when a test reset
// dropped them.
std::vector<DebuggerWindowTable::Entry> MemoryEntries() {
    // A lambda because the table is read twice: once to see whether entries are there, and again
    // after registering.
    auto memory = [] {
        std::vector<DebuggerWindowTable::Entry> out;
        for (const auto& e : DebuggerWindowTable::Ordered())
            if (e.path.rfind("Other/Profiler/Memory/", 0) == 0) out.push_back(e);
        return out;
    };
    // Registers just when none are found, so entries already in the table are not added a second
    // time.
    if (memory().empty()) RegisterMemoryPages();
    return memory();
}

TEST_F(MemoryPagesTreeTest, ThePagesFollowTheInformationPagesInTheirOrderOnOneSharedWindow) {
    const auto entries = MemoryEntries();
    std::vector<std::string> paths;
    std::vector<int> orders;
    for (const auto& e : entries) {
        paths.push_back(e.path);
        orders.push_back(e.order);
    }
    EXPECT_EQ(paths, kMemoryPaths);
    // The nth page has the order 500 + 10 * (n - 1): the seventeenth gives 660 and the
    // twenty-seventh 760.
    EXPECT_EQ(orders, (std::vector<int>{660, 670, 680, 690, 700, 710, 720, 730, 740, 750, 760}))
        << "the seventeenth to the twenty-seventh page, ten apart from 500";

    Engine::GameObject* windowTemplate = Engine::GameObject::CreateWith<Engine::RectTransform>("InformationWindow");
    windowTemplate->AddComponent<InformationWindowStandIn>();
    // Inactive, so that the template itself takes no part in the frames; the pages draw into a
    // copy.
    windowTemplate->SetActive(false);
    DebuggerSystemKalm* root = DebuggerSystemKalm::PlaceTree();
    // The prefab is set between placing the tree and its first frame, because that frame builds
    // the windows and fills the path table read below.
    root->m_InformationWindowPrefab = windowTemplate;
    Engine::EngineLoop::Step();

    std::vector<std::string> registered;
    for (const std::string& path : TablePaths())
        if (path.rfind("Other/Profiler/Memory/", 0) == 0) registered.push_back(path);
    EXPECT_EQ(registered, kMemoryPaths);
    Engine::RectTransform* shared = root->GetDebuggerWindow(kMemoryPaths[0])->Root();
    // Asserts, since the next lines read through this pointer.
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared->gameObject(), windowTemplate) << "a copy of the template";
    for (const std::string& path : kMemoryPaths) {
        SCOPED_TRACE(path);
        IDebuggerWindowKalm* page = root->GetDebuggerWindow(path);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Root(), shared) << "every page draws into the one copy";
    }
    struct TypeCase {
        const char* path;
        const char* typeName;
    };
    // The last part of a path is not always the type's name: "All" is Object, "Text" is TextAsset
    // and "Animation" is AnimationClip. The Total path is left out here, as its page is the
    // summary checked after the loop.
    for (const TypeCase& c : std::vector<TypeCase>{{"Other/Profiler/Memory/All", "Object"},
                                                   {"Other/Profiler/Memory/Texture", "Texture"},
                                                   {"Other/Profiler/Memory/Mesh", "Mesh"},
                                                   {"Other/Profiler/Memory/Material", "Material"},
                                                   {"Other/Profiler/Memory/Shader", "Shader"},
                                                   {"Other/Profiler/Memory/Animation", "AnimationClip"},
                                                   {"Other/Profiler/Memory/Audio", "AudioClip"},
                                                   {"Other/Profiler/Memory/Font", "Font"},
                                                   {"Other/Profiler/Memory/Text", "TextAsset"},
                                                   {"Other/Profiler/Memory/Scriptable", "ScriptableObject"}}) {
        auto* page = dynamic_cast<RuntimeMemoryInformationPage*>(root->GetDebuggerWindow(c.path));
        ASSERT_NE(page, nullptr) << c.path;
        EXPECT_EQ(page->typeName(), c.typeName) << c.path;
    }
    EXPECT_NE(dynamic_cast<RuntimeMemorySummaryWindowKalm*>(root->GetDebuggerWindow(kMemoryPaths[0])), nullptr);

    // Selected in the full window, a page draws through the frame loop.
    root->SetShowFullWindow(true);
    root->SelectDebuggerWindow("Other/Profiler/Memory/All");
    // The recorder on the shared copy holds what the selected page drew last.
    auto* view = shared->gameObject()->GetComponent<InformationWindowStandIn>();
    auto* all = dynamic_cast<RuntimeMemoryInformationPage*>(root->GetDebuggerWindow("Other/Profiler/Memory/All"));
    // The frame loop does here what Enter and the direct updates do in the tests above.
    Engine::EngineLoop::RunFrames(2);
    EXPECT_EQ(view->title, "<b>Object Runtime Memory Information</b>");
    EXPECT_EQ(view->Lines(0), std::vector<std::string>{"<b>Please take sample for Object first.</b>"});
    view->Press(0);
    Engine::EngineLoop::RunFrames(13);
    const auto names = view->Lines(0);
    // At least one, as several loaded objects can carry this name. Of equal neighbours the first
    // stays without the colour tag, so a plain name remains to be found.
    EXPECT_GE(std::count(names.begin(), names.end(), root->gameObject()->name()), 1) << "scene objects are listed";
    // The title is compared with the number of records, since the drawn names stop at the row
    // limit.
    EXPECT_EQ(view->title.find(Utility::Text::Format("<b>{0} Objects (", all->records().size())), 0u) << view->title;
}

TEST_F(MemoryPagesTreeTest, WithoutAnInformationWindowThePathsAreLeftOut) {
    // Makes sure the entries are in the table before the tree is placed, so their absence below
    // comes from the missing window and not from an empty table.
    ASSERT_EQ(MemoryEntries().size(), kMemoryPaths.size());
    DebuggerSystemKalm* root = DebuggerSystemKalm::PlaceTree();
    root->m_InformationWindowPrefab = nullptr;
    Engine::EngineLoop::Step();
    // A search from position 0 gives either 0 or npos, so npos means that the path does not start
    // with the prefix.
    for (const std::string& path : TablePaths()) EXPECT_EQ(path.rfind("Other/Profiler/Memory/", 0), std::string::npos) << path;
    EXPECT_EQ(root->GetDebuggerWindow("Other/Setting") != nullptr, true) << "the rest stays";
}

}  // namespace MemoryPagesTests
