#include "toolkit/rounding.h"

#include <cmath>
#include <cstdlib>

namespace zelvato {

std::int64_t RoundHalfEven(double value) {
    const double floor_value = std::floor(value);
    const double fraction = value - floor_value;
    auto result = static_cast<std::int64_t>(floor_value);
    if (fraction > 0.5) {
        ++result;
    } else if (fraction == 0.5 && (result % 2) != 0) {
        ++result;
    }
    return result;
}

int MulDiv(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t num = std::llabs(product);
    const std::int64_t den = std::llabs(static_cast<std::int64_t>(c));
    const std::int64_t magnitude = (2 * num + den) / (2 * den);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace zelvato
