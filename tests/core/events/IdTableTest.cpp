/*
 * Drives an IdTable and a std::map through the same 20000 random steps and requires them to agree
 * throughout. Insert and erase results are compared at once, and the whole contents are compared
 * at intervals through lookups and a full listing.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "core/events/IdTable.h"

namespace {

using GameFramework::IdTable;

// The table against std::map under a long mix of inserts and erases over a small
// id range (long probe runs, many erases inside them, growth) and some far ids.
TEST(IdTableTest, AgreesWithAnOrderedMapUnderInsertsAndErases) {
    IdTable<std::string> table;
    std::map<int, std::string> reference;
    // The fixed seed repeats the same steps on each run with the same library, so a failure can be
    // replayed.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> near(0, 300);
    for (int step = 0; step < 20000; ++step) {
        const int id = step % 17 == 0 ? static_cast<int>(rng()) : near(rng);
        // Absent ids are inserted about two times in three. The other branch erases present and
        // absent ids alike, so both results of Erase are covered.
        if (rng() % 3 != 0 && !reference.count(id)) {
            const std::string value = "v" + std::to_string(step);
            EXPECT_EQ(table.Insert(id, value), value);
            reference[id] = value;
        } else {
            EXPECT_EQ(table.Erase(id), reference.erase(id) == 1) << "id " << id;
        }
        if (step % 997 == 0) {
            ASSERT_EQ(table.Size(), reference.size());
            for (int probe = -1; probe <= 301; ++probe) {
                const std::string* found = table.Find(probe);
                auto it = reference.find(probe);
                ASSERT_EQ(found != nullptr, it != reference.end()) << "id " << probe;
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
            std::map<int, std::string> listed;
            // emplace reports false for an id listed twice, which the map comparison below could
            // not show.
            table.ForEach([&](int k, const std::string& v) { EXPECT_TRUE(listed.emplace(k, v).second); });
            EXPECT_EQ(listed, reference);
        }
    }
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_FALSE(table.Contains(near(rng)));
}

}  // namespace
