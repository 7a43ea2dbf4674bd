/*
 * Expands a format in one pass from left to right: plain characters are copied, doubled braces
 * become one, and a placeholder is replaced by its argument's CompositeText. Malformed input
 * throws, so a caller gets the complete text or none.
 */
#include "services/core/CompositeFormat.h"

#include "engine/core/Format.h"

#include <cstdlib>

namespace bm {

std::string CompositeText(const Node& value) {
    // Null prints as nothing, and lists and maps print as JSON; kinds not named here go to ToText.
    switch (value.GetKind()) {
    case Node::Kind::Bool:
        return value.AsBool() ? "True" : "False";
    case Node::Kind::Float:
        return FormatShortest(value.AsFloat());
    case Node::Kind::Null:
        return "";
    case Node::Kind::List:
    case Node::Kind::Map:
        return value.ToJson();
    default:
        return value.ToText();
    }
}

std::string FormatComposite(const std::string& format, const std::vector<Node>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); i++) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i++;
                continue;
            }
            throw FormatError("Input string was not in a correct format.");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i++;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string::npos) throw FormatError("Input string was not in a correct format.");
        std::string inside = format.substr(i + 1, close - i - 1);
        // For "{0,-5:X}" inside is "0,-5:X" and cut is 1, so number is "0". Without a comma or
        // colon cut is npos and the whole of it is the number.
        size_t cut = inside.find_first_of(",:");
        std::string number = inside.substr(0, cut);
        if (number.empty() || number.find_first_not_of("0123456789 ") != std::string::npos)
            throw FormatError("Input string was not in a correct format.");
        // A number too large for strtoul comes back as its maximum value and so fails the range
        // check below.
        size_t index = std::strtoul(number.c_str(), nullptr, 10);
        if (index >= args.size())
            throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the "
                              "argument list.");
        std::string text = CompositeText(args[index]);
        if (cut != std::string::npos && inside[cut] == ',') {
            // In the same example the colon is at 4, so 4 - 1 - 1 = 2 characters, "-5", are taken.
            // Without a colon the count wraps to a huge value and substr stops at the end.
            std::string widthText = inside.substr(cut + 1, inside.find(':', cut) - cut - 1);
            char* end = nullptr;
            long width = std::strtol(widthText.c_str(), &end, 10);
            if (end == widthText.c_str()) throw FormatError("Input string was not in a correct format.");
            // A positive width pads on the left and a negative one on the right: 7 becomes "  7"
            // for 3 and "7  " for -3. Length is counted in bytes, and longer text is never cut.
            size_t pad = static_cast<size_t>(std::labs(width));
            if (text.size() < pad) {
                std::string fill(pad - text.size(), ' ');
                text = width < 0 ? text + fill : fill + text;
            }
        }
        out += text;
        i = close;
    }
    return out;
}

} // namespace bm
