/*
 * Turns script text into a list of DriveStep records, reading one line at a time. Words cuts a
 * line into words and marks the quoted ones, then ParseDriveScript picks a branch by the first
 * word, checks the count and form of the rest, and fills the fields that step uses. Problems
 * surface as a DriveScriptError carrying the line number, and since the list is returned only at
 * the end, a bad line yields no steps at all. Nothing is kept between calls.
 */
#include "app/DriveScript.h"

#include "engine/core/Format.h"

#include <sstream>

namespace bm {
namespace {
/// Splits a line into words; a double-quoted text is one word (\" and \\ escape).
std::vector<std::pair<std::string, bool>> Words(const std::string& line, int number) {
    // The flag beside each word tells whether it was quoted. The parser needs it to tell the label
    // "@Play" from the name @Play, which hold the same characters once the quotes are gone.
    std::vector<std::pair<std::string, bool>> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank, so a script with Windows line ends gives the same
        // words as one without.
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        // This is tested only where a word begins, so a # inside quotes or in the middle of a bare
        // word is kept: a#b is one word, while a #b is the word a and a comment.
        if (c == '#') break;
        if (c == '"') {
            std::string word;
            i++;
            bool closed = false;
            while (i < line.size()) {
                // A backslash gives the next character as it stands, whichever it is: \" gives a
                // quote, and \n gives the letter n, not a line break. The bounds check keeps a
                // backslash that ends the line from reading past it.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    i++;
                    break;
                }
                word += line[i++];
            }
            if (!closed) throw DriveScriptError("line " + std::to_string(number) + ": a text is not closed with \"");
            // An empty pair of quotes still adds a word, empty but marked as quoted, so it counts
            // as an argument.
            out.emplace_back(word, true);
            continue;
        }
        // A bare word ends only at a blank, so a quote inside it is an ordinary character: a"b c"
        // gives the two words a"b and c".
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
        out.emplace_back(line.substr(i, j - i), false);
        i = j;
    }
    return out;
}

double Number(const std::string& w, int line, const char* what) {
    auto v = ParseInvariantDouble(w);
    if (!v) throw DriveScriptError("line " + std::to_string(line) + ": " + what + " must be a number, not '" + w + "'");
    return *v;
}
} // namespace

std::vector<DriveStep> ParseDriveScript(const std::string& text) {
    std::vector<DriveStep> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        auto words = Words(line, number);
        if (words.empty()) continue;
        // This throws and never returns, so the branches below can go on after a failed check as
        // if it had passed.
        auto fail = [&](const std::string& why) {
            throw DriveScriptError("line " + std::to_string(number) + ": " + why);
        };
        const std::string& verb = words[0].first;
        // The verb is not counted, so arguments run from 1 to argc and arg(1) is the first one.
        size_t argc = words.size() - 1;
        auto arg = [&](size_t i) -> const std::string& { return words.at(i).first; };
        auto quoted = [&](size_t i) { return words.at(i).second; };
        DriveStep s;
        s.line = number;
        s.source = line;
        auto noArgs = [&](DriveStep::Kind k) {
            if (argc != 0) fail("'" + verb + "' takes nothing after it");
            s.kind = k;
        };
        if (verb == "wait") {
            if (argc != 1) fail("wait SECONDS");
            s.kind = DriveStep::Kind::Wait;
            s.seconds = Number(arg(1), number, "the time");
        } else if (verb == "until") {
            // The count is tested first. With no argument the test stops there, and quoted(1) does
            // not reach past the end of the words.
            if (argc < 1 || argc > 2 || !quoted(1)) fail("until \"TEXT\" [SECONDS]");
            s.kind = DriveStep::Kind::Until;
            s.text = arg(1);
            s.seconds = argc == 2 ? Number(arg(2), number, "the limit") : 30;
        } else if (verb == "until-scene") {
            if (argc < 1 || argc > 2) fail("until-scene NAME [SECONDS]");
            s.kind = DriveStep::Kind::UntilScene;
            s.text = arg(1);
            s.seconds = argc == 2 ? Number(arg(2), number, "the limit") : 30;
        } else if (verb == "tap") {
            if (argc == 0) fail("tap @NAME | tap \"TEXT\" | tap X Y");
            // Set before the form of the tap is known; the two forms that look for a button may
            // replace it with their own limit.
            s.seconds = 30;
            // A lone @ is too short to be a name and falls through to the coordinates, where it is
            // refused. A quoted "@Play" is taken as label text, with its @ kept.
            if (!quoted(1) && arg(1).size() > 1 && arg(1)[0] == '@') {
                if (argc > 2) fail("tap @NAME [SECONDS]");
                s.kind = DriveStep::Kind::TapName;
                s.text = arg(1).substr(1);
                if (argc == 2) s.seconds = Number(arg(2), number, "the limit");
            } else if (quoted(1)) {
                if (argc > 2) fail("tap \"TEXT\" [SECONDS]");
                s.kind = DriveStep::Kind::TapText;
                s.text = arg(1);
                if (argc == 2) s.seconds = Number(arg(2), number, "the limit");
            } else {
                if (argc != 2) fail("tap X Y");
                s.kind = DriveStep::Kind::TapAt;
                s.x = Number(arg(1), number, "X");
                s.y = Number(arg(2), number, "Y");
            }
        } else if (verb == "drag") {
            if (argc != 2) fail("drag DX DY");
            s.kind = DriveStep::Kind::Drag;
            s.x = Number(arg(1), number, "DX");
            s.y = Number(arg(2), number, "DY");
        } else if (verb == "type") {
            if (argc != 1 || !quoted(1)) fail("type \"TEXT\"");
            s.kind = DriveStep::Kind::Type;
            s.text = arg(1);
        } else if (verb == "autoplay") {
            if (argc != 1 || (arg(1) != "on" && arg(1) != "off")) fail("autoplay on|off");
            s.kind = DriveStep::Kind::Autoplay;
            s.on = arg(1) == "on";
        } else if (verb == "monkey") {
            if (argc != 1) fail("monkey COUNT");
            s.kind = DriveStep::Kind::Monkey;
            // The count travels in x, as a double; the step has no field of its own for it.
            s.x = Number(arg(1), number, "the count");
            if (s.x < 0) fail("monkey COUNT: the count must not be negative");
        } else if (verb == "home") {
            if (argc > 1) fail("home [SECONDS]");
            s.kind = DriveStep::Kind::Home;
            s.seconds = argc == 1 ? Number(arg(1), number, "the limit") : 240;
        } else if (verb == "opened") {
            if (argc != 1 || !quoted(1)) fail("opened \"TEXT\"");
            s.kind = DriveStep::Kind::Opened;
            s.text = arg(1);
        } else if (verb == "scale") {
            // The name must be bare and have at least one character after the @, which is then cut
            // off: scale @Play stores Play.
            if (argc != 1 || quoted(1) || arg(1).size() < 2 || arg(1)[0] != '@') fail("scale @NAME");
            s.kind = DriveStep::Kind::Scale;
            s.text = arg(1).substr(1);
        } else if (verb == "shot") {
            if (argc != 1) fail("shot FILE.png");
            s.kind = DriveStep::Kind::Shot;
            s.text = arg(1);
        } else if (verb == "release")
            noArgs(DriveStep::Kind::Release);
        else if (verb == "back")
            noArgs(DriveStep::Kind::Back);
        else if (verb == "pause")
            noArgs(DriveStep::Kind::Pause);
        else if (verb == "resume")
            noArgs(DriveStep::Kind::Resume);
        else if (verb == "consent")
            noArgs(DriveStep::Kind::Consent);
        else if (verb == "texts")
            noArgs(DriveStep::Kind::Texts);
        else if (verb == "scenes")
            noArgs(DriveStep::Kind::Scenes);
        else if (verb == "buttons")
            noArgs(DriveStep::Kind::Buttons);
        else if (verb == "match")
            noArgs(DriveStep::Kind::Match);
        else if (verb == "counts")
            noArgs(DriveStep::Kind::Counts);
        else if (verb == "music")
            noArgs(DriveStep::Kind::Music);
        else if (verb == "props")
            noArgs(DriveStep::Kind::Props);
        else if (verb == "crowd")
            noArgs(DriveStep::Kind::Crowd);
        else if (verb == "clips")
            noArgs(DriveStep::Kind::Clips);
        else
            fail("unknown step '" + verb + "'");
        steps.push_back(std::move(s));
    }
    return steps;
}

} // namespace bm
