/*
 * Turns a payload value into text by visiting the variant: texts pass through, whole numbers go
 * through std::to_string and floats through the store's own conversion.
 */
#include "foundation/analytics/Payload.h"

#include "foundation/store/SecurePrefs.h"

namespace bm {

std::string PayloadText(const PayloadValue& value) {
    struct V {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return StoreText::FromFloat(f); }
    };
    return std::visit(V{}, value);
}

} // namespace bm
