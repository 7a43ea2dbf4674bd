#pragma once
// The "{0}" composite format for texts that come from outside (the
// downloaded sheet, server messages): never printf. "{{" and "}}" are
// literal braces; a placeholder may carry ",width" or ":format", which only
// pad or are ignored. Booleans print True / False.
#include "engine/core/Node.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace bm {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Throws FormatError for a placeholder without an argument or a stray brace.
std::string FormatComposite(const std::string& format, const std::vector<Node>& args);
/// How an argument prints inside a composite format.
std::string CompositeText(const Node& value);

} // namespace bm
