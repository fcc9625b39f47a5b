// RandomHelper: ranges, unique draws with their log lines, element and enum picks,
// the shuffle (every order reachable), position draws and weighted choices.
#include "core/util/RandomHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "platform/Log.h"
#include "tests/support/TestSupport.h"

namespace GameFramework {
namespace {

// Clubs = 7 leaves a gap after Spades, which is 1, so a pick from the numeric span 0 to 7 would
// yield values that name no enumerator. EnumValues would see those as extra entries in its set.
enum class Suit { Hearts, Spades, Clubs = 7 };
BOOST_DESCRIBE_ENUM(Suit, Hearts, Spades, Clubs)

class RandomHelperTest : public ::testing::Test {
protected:
    // The tests below count captured log lines, so logging has to be on whatever an earlier test
    // left in the static CLog switch.
    void SetUp() override {
        Engine::Debug::SetStderrSink(false);
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    }
    // The text of each captured line after the time field.
    static std::vector<std::string> Texts(const Engine::LogCapture& capture) {
        return TestSupport::Bodies(capture.Lines());
    }
};

TEST_F(RandomHelperTest, ClosedRanges) {
    EXPECT_EQ(RandomHelper::Random(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int v = RandomHelper::Random(1, 100);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        seen.insert(v);
    }
    // With 20000 draws, the chance that a given one of the 100 values never turns up is
    // 0.99^20000, far below one in 10^80, so a missing value means a wrong range and not bad luck.
    EXPECT_EQ(seen.size(), 100u);  // both ends included
    EXPECT_THROW(RandomHelper::Random(3, 2), std::out_of_range);
    // The top of the int range: computing max + 1 as an int to turn the closed range into a
    // half-open one would overflow here.
    EXPECT_EQ(RandomHelper::Random(INT_MAX, INT_MAX), INT_MAX);
}

TEST_F(RandomHelperTest, RangeArrays) {
    const int one[] = {9};
    EXPECT_EQ(RandomHelper::Random(one), 9);
    // An integer array is read as bounds, not as a list: the first two elements give the closed
    // range 2 to 4 and the 100 is ignored. A single element, as in the case above, is returned as
    // it is. The vector further down holds integers too, but there the elements themselves are the
    // choices.
    const std::array<int, 3> range = {2, 4, 100};
    for (int i = 0; i < 200; ++i) {
        const int v = RandomHelper::Random(range);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 4);
    }
    // No elements means no bounds to read, so the call throws instead of returning a made-up
    // value.
    EXPECT_THROW(RandomHelper::Random(std::span<const int>()), std::invalid_argument);
    // A list of integers picks one of its elements.
    const std::vector<int> list = {10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(RandomHelper::Random(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_THROW(RandomHelper::Random(std::vector<int>{}), std::invalid_argument);
    const std::string names[] = {"a", "b"};
    std::set<std::string> picked;
    for (int i = 0; i < 200; ++i) picked.insert(RandomHelper::Random(names));
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b"}));
}

TEST_F(RandomHelperTest, Percent) {
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        // Percentages outside 0 to 100 behave like the nearer end. These four are certain results,
        // so one wrong draw in the 20000 rounds fails the test.
        ASSERT_FALSE(RandomHelper::RandomPercent(0));
        ASSERT_FALSE(RandomHelper::RandomPercent(-5));
        ASSERT_TRUE(RandomHelper::RandomPercent(100));
        ASSERT_TRUE(RandomHelper::RandomPercent(150));
        if (RandomHelper::RandomPercent(30)) ++hits;
    }
    // The standard deviation is sqrt(20000 * 0.3 * 0.7), about 65, so limits 1000 away from the
    // mean do not fail by chance.
    EXPECT_GT(hits, 5000);  // about 6000
    EXPECT_LT(hits, 7000);
}

TEST_F(RandomHelperTest, UniqueDraws) {
    for (int i = 0; i < 50; ++i) {
        // Unlike Random(min, max), the upper bound is excluded here: three unique draws from [0,
        // 3) must be 0, 1 and 2 in some order, which the sort evens out.
        auto r = RandomHelper::Randoms(3, 0, 3);
        ASSERT_TRUE(r.has_value());
        std::vector<int> sorted = *r;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    }
    // Zero draws is a success with an empty list, not the empty optional that stands for an error.
    EXPECT_EQ(RandomHelper::Randoms(0, 5, 9), std::vector<int>{});
    // Every ordered pair of [0, 3) is drawn.
    std::set<std::vector<int>> pairs;
    for (int i = 0; i < 1000; ++i) pairs.insert(*RandomHelper::Randoms(2, 0, 3));
    EXPECT_EQ(pairs.size(), 6u);
    // A wide range costs nothing and still gives distinct values.
    auto wide = RandomHelper::Randoms(5, INT_MIN, INT_MAX);
    // The width INT_MAX - INT_MIN is 2^32 - 1 and does not fit an int, so this fails if the width
    // is computed in int arithmetic.
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(std::set<int>(wide->begin(), wide->end()).size(), 5u);
}

TEST_F(RandomHelperTest, UniqueDrawErrorsAreLogged) {
    struct Case {
        int count, min, max;
        const char* line;
    };
    // The count is tested against max - min before the order of the bounds. For {1, 5, 2} the
    // width is -3 and 1 > -3, so the count message wins. For {-5, 3, 1} the width is -2 and -5 is
    // not greater, so only then is the reversed range reported.
    const Case cases[] = {
        {4, 0, 3, "随机次数[4]大于区间值[3]"},
        {1, 5, 2, "随机次数[1]大于区间值[-3]"},  // a reversed range is first too small
        {-5, 3, 1, "随机区间值错误[1]小于[3]"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count of one line from including the lines of
        // earlier cases.
        Engine::LogCapture capture;
        EXPECT_FALSE(RandomHelper::Randoms(c.count, c.min, c.max).has_value()) << c.line;
        const auto texts = Texts(capture);
        ASSERT_EQ(texts.size(), 1u) << c.line;
        EXPECT_NE(texts[0].find("[GFDefault:]"), std::string::npos) << texts[0];
        EXPECT_TRUE(texts[0].ends_with(c.line)) << texts[0];
    }
}

TEST_F(RandomHelperTest, EnumValues) {
    std::set<Suit> seen;
    for (int i = 0; i < 300; ++i) seen.insert(RandomHelper::RandomEnum<Suit>());
    EXPECT_EQ(seen, (std::set<Suit>{Suit::Hearts, Suit::Spades, Suit::Clubs}));
}

TEST_F(RandomHelperTest, ShuffleReachesEveryOrder) {
    for (size_t size : {2u, 3u, 4u}) {
        std::vector<int> start(size);
        for (size_t i = 0; i < size; ++i) start[i] = static_cast<int>(i);
        // The number of orders is size!, so 2, 6 and 24 for the three sizes.
        size_t permutations = 1;
        for (size_t i = 2; i <= size; ++i) permutations *= i;
        std::map<std::vector<int>, int> seen;
        for (int run = 0; run < 3000; ++run) {
            std::vector<int> v = start;
            RandomHelper::Shuffle(v);
            std::vector<int> sorted = v;
            std::sort(sorted.begin(), sorted.end());
            // Without this check a shuffle that lost or doubled an element could still reach the
            // expected number of distinct results.
            ASSERT_EQ(sorted, start);  // a permutation of the input
            ++seen[v];
        }
        // This catches a shuffle that never leaves an element in its place: such a cyclic one
        // reaches only 6 of the 24 orders of four elements.
        EXPECT_EQ(seen.size(), permutations) << "size " << size;
        // Roughly uniform: no order is drawn less than half its share.
        for (const auto& [order, n] : seen) EXPECT_GT(n, 3000 / static_cast<int>(permutations) / 2) << "size " << size;
    }
    std::vector<int> empty, single = {1};
    RandomHelper::Shuffle(empty);
    RandomHelper::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{1});
}

TEST_F(RandomHelperTest, RandomGetNum) {
    std::vector<std::string> list = {"a", "b", "c"};
    // Asking for 5 of 3 elements is no error: the result is cut to the length of the list.
    auto all = RandomHelper::RandomGetNum(list, 5, true);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"a", "b", "c"}));  // each element once
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));  // the copy was worked on

    auto two = RandomHelper::RandomGetNum(list, 2, true);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    EXPECT_TRUE(RandomHelper::RandomGetNum(list, 0, true).empty());

    std::vector<int> own = {1, 2, 3, 4};
    // With false the draw works inside the caller's list, so afterwards only its length can be
    // relied on, not its contents.
    auto drawn = RandomHelper::RandomGetNum(own, 2, false);
    EXPECT_EQ(own.size(), 4u);  // length kept, positions overwritten
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NE(drawn[0], drawn[1]);
}

TEST_F(RandomHelperTest, WeightedChoice) {
    std::vector<AdvertEntity> zero(3);
    for (int i = 0; i < 3; ++i) zero[static_cast<size_t>(i)].index = i;
    // The result points into the list passed in, so the tests compare addresses and the list must
    // outlive the pointer.
    EXPECT_EQ(RandomHelper::GetRandomWeight(zero), &zero[0]);  // all weights 0: the first

    std::vector<RandomObject> onlyMiddle(3);
    onlyMiddle[1].Weight = 5;
    // An element of weight 0 is never chosen while another has a positive weight.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomHelper::GetRandomWeight(onlyMiddle), &onlyMiddle[1]);

    std::vector<std::shared_ptr<AdvertEntity>> ads;
    for (int w : {1, 3}) {
        ads.push_back(std::make_shared<AdvertEntity>());
        ads.back()->Weight = w;
    }
    int heavy = 0;
    // The list holds shared pointers, so the result points to one of those and is dereferenced
    // once before comparing. Weight 3 of 4 gives 6000 hits with a deviation of about 39, so the
    // limits are some ten deviations away.
    for (int i = 0; i < 8000; ++i)
        if (*RandomHelper::GetRandomWeight(ads) == ads[1]) ++heavy;
    EXPECT_GT(heavy, 5600);  // about 6000 of 8000
    EXPECT_LT(heavy, 6400);

    EXPECT_EQ(RandomHelper::GetRandomWeight(std::vector<RandomObject>{}), nullptr);
}

TEST_F(RandomHelperTest, WeightedChoiceOfANullListLogsAnError) {
    Engine::LogCapture capture;
    // The variable gives the null pointer its element type; a bare nullptr carries none.
    const std::vector<RandomObject>* missing = nullptr;
    EXPECT_EQ(RandomHelper::GetRandomWeight(missing), nullptr);
    const auto errors = capture.Lines(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].ends_with("]权重随机集合不能为空")) << errors[0];
}

TEST_F(RandomHelperTest, WeightedSubset) {
    std::vector<AdvertEntity> items(4);
    for (int i = 0; i < 4; ++i) {
        items[static_cast<size_t>(i)].index = i;
        items[static_cast<size_t>(i)].Weight = i == 3 ? 1000 : 1;
    }
    const std::vector<AdvertEntity>* missing = nullptr;
    EXPECT_FALSE(RandomHelper::GetRandomWeight(missing, 2).has_value());
    // A count of 0 or above the size is refused with an empty optional, whereas RandomGetNum
    // returns an empty list for 0 and cuts a count that is too large.
    EXPECT_FALSE(RandomHelper::GetRandomWeight(items, 0).has_value());
    EXPECT_FALSE(RandomHelper::GetRandomWeight(items, 5).has_value());

    // A count equal to the size: the list itself, in its order.
    auto whole = RandomHelper::GetRandomWeight(items, 4);
    ASSERT_TRUE(whole.has_value());
    for (int i = 0; i < 4; ++i) EXPECT_EQ((*whole)[static_cast<size_t>(i)].index, i);

    int heavyFirst = 0;
    for (int run = 0; run < 1000; ++run) {
        auto two = RandomHelper::GetRandomWeight(items, 2);
        ASSERT_TRUE(two.has_value());
        ASSERT_EQ(two->size(), 2u);
        ASSERT_NE((*two)[0].index, (*two)[1].index);
        if ((*two)[0].index == 3) ++heavyFirst;
    }
    // Item 3 holds 1000 of the total weight of 1003, about 99.7 percent, so 900 in 1000 runs
    // leaves wide room for chance.
    EXPECT_GT(heavyFirst, 900);  // the heavy item leads almost always
}

}  // namespace
}  // namespace GameFramework
