#include "foundation/kit/ScreenRules.h"

#include "engine/core/Format.h"

namespace bm {

std::string Grouped(int64_t value) { return FormatGrouped(static_cast<double>(value)); }

namespace screen {
int StepIndex(int index, int delta, int count) {
    if (count <= 0) return 0;
    int i = (index + delta) % count;
    return i < 0 ? i + count : i;
}
} // namespace screen

} // namespace bm
