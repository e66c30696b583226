/*
 * Gives EncodableValue a total order and an equality, so it can key EncodableMap. Values of
 * different kinds compare by variant index, and values of one kind compare by content, recursing
 * through lists and maps.
 */
#include "encodable_value.h"

#include <algorithm>

namespace {

// Orders map entries by key first and by value only when the keys are equal.
bool lessPair(const std::pair<const EncodableValue, EncodableValue>& a,
              const std::pair<const EncodableValue, EncodableValue>& b)
{
    if (a.first < b.first) {
        return true;
    }
    if (b.first < a.first) {
        return false;
    }
    return a.second < b.second;
}

bool equalPair(const std::pair<const EncodableValue, EncodableValue>& a,
               const std::pair<const EncodableValue, EncodableValue>& b)
{
    return a.first == b.first && a.second == b.second;
}

} // namespace

bool operator<(const EncodableValue& a, const EncodableValue& b)
{
    if (a.index() != b.index()) {
        // Null sorts before bool, bool before int32, int32 before int64. So int32 5 and int64 5
        // are unequal, and the int32 sorts first.
        return a.index() < b.index();
    }
    return std::visit(
        [&b](const auto& left) -> bool {
            using T = std::decay_t<decltype(left)>;
            // Cannot be null here, because both values already hold the same alternative.
            const T& right = *b.as<T>();
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                // Element by element; a list that is a prefix of another sorts first, so [1] < [1,
                // 2].
                return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                                    [](const EncodableValue& x, const EncodableValue& y) { return x < y; });
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                // Both maps iterate in key order, so this compares their sorted entries pairwise.
                return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), lessPair);
            } else if constexpr (std::is_same_v<T, EncodableBytes>) {
                return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
            } else {
                return left < right;
            }
        },
        a.base());
}

bool operator==(const EncodableValue& a, const EncodableValue& b)
{
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&b](const auto& left) -> bool {
            using T = std::decay_t<decltype(left)>;
            const T& right = *b.as<T>();
            if constexpr (std::is_same_v<T, std::monostate>) {
                // All nulls are equal to each other.
                return true;
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                                  [](const EncodableValue& x, const EncodableValue& y) { return x == y; });
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                return std::equal(left.begin(), left.end(), right.begin(), right.end(), equalPair);
            } else if constexpr (std::is_same_v<T, EncodableBytes>) {
                return std::equal(left.begin(), left.end(), right.begin(), right.end());
            } else {
                return left == right;
            }
        },
        a.base());
}
