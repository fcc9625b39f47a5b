#pragma once
// RandomHelper: random choices for game code from one generator seeded once per
// process from the operating system's cryptographic source (main thread only; the
// generator is not guarded).
#include <algorithm>
#include <array>
#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameFramework {

// An item of a weighted choice; weights are expected to be 0 or more.
class RandomObject {
public:
    virtual ~RandomObject() = default;
    int32_t Weight = 0;
};

class AdvertEntity : public RandomObject {
public:
    int32_t index = 0;
};

class RandomHelper {
public:
    // Uniform in [min, max], both ends included; min above max raises std::out_of_range.
    static int Random(int min, int max);
    // With two or more entries Random(range[0], range[1]); with one, that entry; an
    // empty range raises std::invalid_argument. (Integer arrays are ranges; a list
    // of integers, std::vector<int>, picks an element.)
    static int Random(std::span<const int> range);
    template <size_t N>
    static int Random(const int (&range)[N]) {
        return Random(std::span<const int>(range, N));
    }
    template <size_t N>
    static int Random(const std::array<int, N>& range) {
        return Random(std::span<const int>(range.data(), N));
    }

    // True in `percent` of 100 cases (never for 0 or less, always for 100 or more).
    static bool RandomPercent(int percent);

    // count distinct integers of [min, max) in draw order; null after a log line
    // when the range is smaller than count or max is below min.
    static std::optional<std::vector<int>> Randoms(int count, int min, int max);

    // A uniform element; an empty list raises std::invalid_argument.
    template <class T>
    static const T& Random(const std::vector<T>& list) {
        if (list.empty()) throw std::invalid_argument("The list holds no element to choose from.");
        return list[static_cast<size_t>(Random(0, static_cast<int>(list.size()) - 1))];
    }
    template <class T, size_t N>
        requires(!std::is_same_v<T, int>)
    static const T& Random(const T (&array)[N]) {
        return array[static_cast<size_t>(Random(0, static_cast<int>(N) - 1))];
    }
    template <class T, size_t N>
        requires(!std::is_same_v<T, int>)
    static const T& Random(const std::array<T, N>& array) {
        static_assert(N > 0, "an empty array has no element to choose");
        return array[static_cast<size_t>(Random(0, static_cast<int>(N) - 1))];
    }

    // A uniform choice among the enumeration's declared values; the enumeration is
    // described with BOOST_DESCRIBE_ENUM.
    template <class E>
    static E RandomEnum() {
        using Values = boost::describe::describe_enumerators<E>;
        constexpr size_t n = boost::mp11::mp_size<Values>::value;
        static_assert(n > 0, "the enumeration declares no value");
        static constexpr std::array<E, n> values = [] {
            std::array<E, n> a{};
            size_t i = 0;
            boost::mp11::mp_for_each<Values>([&](auto d) { a[i++] = d.value; });
            return a;
        }();
        return values[static_cast<size_t>(Random(0, static_cast<int>(n) - 1))];
    }

    // Permutes the list in place, every order equally likely (Fisher-Yates).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;) {
            const auto j = static_cast<size_t>(Random(0, static_cast<int>(i)));
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    // Up to count elements drawn without repeating a position. With copy false the
    // draws overwrite positions of the caller's list (its length stays).
    template <class T>
    static std::vector<T> RandomGetNum(std::vector<T>& list, int count, bool copy) {
        std::vector<T> copied;
        std::vector<T>* work = &list;
        if (copy) {
            copied = list;
            work = &copied;
        }
        std::vector<T> result;
        const int size = static_cast<int>(list.size());
        int last = static_cast<int>(work->size()) - 1;
        for (int j = 0; j < count && j < size; ++j) {
            const int index = Random(0, last);
            result.push_back((*work)[static_cast<size_t>(index)]);
            (*work)[static_cast<size_t>(index)] = (*work)[static_cast<size_t>(last)];
            --last;
        }
        return result;
    }

    // One item with probability proportional to its weight (the first when all
    // weights are 0). Items are RandomObject values or pointers to them. A null list
    // writes the error line "权重随机集合不能为空" and gives null; an empty list gives
    // null.
    template <class E>
    static const E* GetRandomWeight(const std::vector<E>* list) {
        if (!list) {
            LogWeightListMissing();
            return nullptr;
        }
        if (list->empty()) return nullptr;
        int64_t total = 0;
        for (const E& e : *list) total += WeightOf(e);
        if (total <= 0) return &list->front();
        const int64_t r = RandomBelow(total);
        int64_t sum = 0;
        for (const E& e : *list) {
            sum += WeightOf(e);
            if (sum > r) return &e;
        }
        return &list->front();
    }
    template <class E>
    static const E* GetRandomWeight(const std::vector<E>& list) {
        return GetRandomWeight(&list);
    }

    // count distinct items, heavier items favoured: each item gets the key
    // weight + r + 1 with r uniform in [0, sum of (weight + 1)), and the items with
    // the highest keys are returned, highest first. Null for a null list or a count
    // of 0 or less or above the list's size; the whole list, unchanged, for a count
    // equal to its size.
    template <class E>
    static std::optional<std::vector<E>> GetRandomWeight(const std::vector<E>* list, int count) {
        if (!list) return std::nullopt;
        if (count <= 0 || static_cast<size_t>(count) > list->size()) return std::nullopt;
        if (static_cast<size_t>(count) == list->size()) return *list;
        int64_t w = 0;
        for (const E& e : *list) w += static_cast<int64_t>(WeightOf(e)) + 1;
        std::vector<std::pair<size_t, int64_t>> keys;
        keys.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            keys.emplace_back(i, static_cast<int64_t>(WeightOf((*list)[i])) + RandomBelow(w) + 1);
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::vector<E> result;
        result.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) result.push_back((*list)[keys[static_cast<size_t>(i)].first]);
        return result;
    }
    template <class E>
    static std::optional<std::vector<E>> GetRandomWeight(const std::vector<E>& list, int count) {
        return GetRandomWeight(&list, count);
    }

    // The generator (seeded at first use).
    static std::mt19937& Generator();

private:
    template <class E>
    static int32_t WeightOf(const E& e) {
        if constexpr (std::is_base_of_v<RandomObject, E>) {
            return e.Weight;
        } else {
            static_assert(std::is_base_of_v<RandomObject, std::remove_cv_t<std::remove_reference_t<decltype(*e)>>>,
                          "weighted items are RandomObject values or pointers to them");
            return e ? e->Weight : 0;
        }
    }
    // Uniform in [0, bound) for bound > 0.
    static int64_t RandomBelow(int64_t bound);
    static void LogWeightListMissing();
};

}  // namespace GameFramework
