/*
 * Turns script text into checked commands and runs them between frames. parseScript cuts the
 * comment off a line, splits the rest into tokens, finds the command's entry and has readLine
 * convert the arguments; the first bad line empties the list. The command table must be filled
 * before that, or the commands are unknown. ScriptRunner then goes through the list from next_
 * until a command asks for frames or time, notes this in framesToRun_ or waitUntil_, and carries
 * on in a later call. Once Done or Failed, the status no longer changes.
 */
#include "driver/script/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "engine/Input.h"
#include "engine/Time.h"

namespace citydrive {
namespace {

// The cast matters: std::isspace is undefined for a negative char, which bytes above 0x7f can be.
bool isSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// Removes one outer pair only, so "a" and "b" becomes a" and "b. The size test keeps a lone quote
// from counting as both ends.
std::string unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The text after the first n tokens of a line, as written (quotes around the whole removed).
std::string restAfter(const std::string& line, std::size_t n) {
    std::size_t i = 0;
    // Runs n + 1 rounds: each skips spaces and then a token, and the last stops where the rest
    // begins. For "say  hi  there" and n = 1 it passes "say" and returns "hi  there", inner spaces
    // kept. Tokens end here by the same rules as in tokenizeScriptLine, so the counts agree.
    for (std::size_t t = 0; t <= n; ++t) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (t == n) break;
        if (i < line.size() && line[i] == '"') {
            const auto close = line.find('"', i + 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            while (i < line.size() && !isSpace(line[i])) ++i;
        }
    }
    std::string r = line.substr(std::min(i, line.size()));
    while (!r.empty() && isSpace(r.back())) r.pop_back();
    return unquote(r);
}

// "a, b or c"
std::string listWords(const std::vector<std::string>& words) {
    std::string s;
    for (std::size_t i = 0; i < words.size(); ++i)
        s += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return s;
}

// For expect-sound, with one required and one optional argument, this gives "expect-sound takes 1
// to 2 argument(s): expect-sound CLIP [COUNT]".
std::string argumentCount(const ScriptCommandEntry& e) {
    const int lo = e.minArgs(), hi = e.maxArgs();
    const std::string n = hi < 0     ? "at least " + std::to_string(lo)
                          : lo == hi ? std::to_string(lo)
                                     : std::to_string(lo) + " to " + std::to_string(hi);
    return e.name + " takes " + n + " argument(s): " + e.usage();
}

// Reads one token as the argument `a` declares; returns "" or what is wrong.
std::string readArg(const ScriptCommandEntry& e, const ScriptArg& a, const std::string& token, ScriptValue& v) {
    // The text is kept for numbers and keys too, so that a command can recognise a word such as
    // "off" and quote a value as the script wrote it.
    v.text = token;
    const auto notThis = [&](const std::string& what) { return e.name + " takes " + what + ", not " + scriptQuote(token); };
    switch (a.kind) {
    case ScriptArg::Kind::Word:
    case ScriptArg::Kind::Text:
        return "";
    case ScriptArg::Kind::Choice:
        for (const auto& w : a.words)
            if (token == w) return "";
        return notThis(listWords(a.words));
    case ScriptArg::Kind::Key:
        if (auto k = keyFromName(token)) {
            v.key = *k;
            return "";
        }
        return "unknown key " + scriptQuote(token);
    case ScriptArg::Kind::Number: {
        // Words come before the number; a match leaves v.number at 0, so the command has to look
        // at the text.
        for (const auto& w : a.words)
            if (token == w) return "";
        auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v.number);
        // The end pointer must reach the token's end, or "5m" would pass as 5. from_chars also
        // accepts "inf" and "nan", and nan would slip through both range comparisons, hence the
        // isfinite test.
        if (ec != std::errc() || p != token.data() + token.size() || !std::isfinite(v.number) || v.number < a.min ||
            v.number > a.max)
            return notThis(a.what);
        return "";
    }
    case ScriptArg::Kind::Count: {
        auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v.count);
        // A value too large for a long comes back as an error code; one that fits is then held to
        // the entry's range.
        if (ec != std::errc() || p != token.data() + token.size() || static_cast<double>(v.count) < a.min ||
            static_cast<double>(v.count) > a.max)
            return notThis(a.what);
        return "";
    }
    }
    return "";
}

// Reads a line's arguments against its command's entry; returns "" or what is wrong.
std::string readLine(const ScriptCommandEntry& e, const std::string& line, const std::vector<std::string>& tokens,
                     ScriptLine& out) {
    // The first token is the command itself, so tokens[i + 1] belongs to args[i].
    const int given = static_cast<int>(tokens.size()) - 1;
    if (given < e.minArgs() || (e.maxArgs() >= 0 && given > e.maxArgs())) return argumentCount(e);
    for (std::size_t i = 0; i < e.args.size() && i + 1 < tokens.size(); ++i) {
        const ScriptArg& a = e.args[i];
        ScriptValue v;
        // A Text argument is read from the line, since joining tokens would lose its spacing and
        // quotes.
        const std::string token = a.kind == ScriptArg::Kind::Text ? restAfter(line, i + 1) : tokens[i + 1];
        if (std::string err = readArg(e, a, token, v); !err.empty()) return err;
        out.args.push_back(std::move(v));
        // The rest of the line is used up, however many tokens it made.
        if (a.kind == ScriptArg::Kind::Text) break;
    }
    // The entry's own check runs last, so it can count on arguments that already have the right
    // kind and range.
    return e.check ? e.check(out) : "";
}

} // namespace

std::string scriptQuote(std::string_view text) {
    std::string out = "\"";
    // The limit counts bytes of the input: 100 plain characters give the first 80 and then " (20
    // more characters)". A tab counts as one but is written as \x09.
    for (std::size_t i = 0; i < text.size() && i < kMaxQuoted; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x20 || ch == 0x7f) out += fmt::format("\\x{:02x}", ch);
        else out.push_back(static_cast<char>(ch));
    }
    out += "\"";
    if (text.size() > kMaxQuoted) out += fmt::format(" ({} more characters)", text.size() - kMaxQuoted);
    return out;
}

std::vector<std::string> tokenizeScriptLine(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size()) break;
        // A quote groups only at the start of a token; inside a word it is an ordinary character.
        // An empty pair "" gives an empty token, which still counts as an argument.
        if (line[i] == '"') {
            const auto close = line.find('"', i + 1);
            const auto end = close == std::string::npos ? line.size() : close;
            out.push_back(line.substr(i + 1, end - i - 1));
            // Steps over the closing quote. With no closing quote this lands one past the line's
            // size, which the loop's test allows for.
            i = end + 1;
        } else {
            const auto start = i;
            while (i < line.size() && !isSpace(line[i])) ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

ScriptParse parseScript(const std::string& text, const std::string& label) {
    ScriptParse p;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // script.
        ++lineNo;
        // getline leaves the carriage return of a Windows line ending, which would otherwise end
        // up in the line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const auto where = label + ":" + std::to_string(lineNo) + ": ";
        const auto malformed = [&](const std::string& why) {
            p.error = where + why;
            p.commands.clear(); // a malformed script runs no line at all
            return p;
        };
        if (const auto nul = raw.find('\0'); nul != std::string::npos)
            return malformed("a NUL byte at column " + std::to_string(nul + 1) + " (a script is text)");
        // '#' starts a comment unless it is inside quotes.
        bool quoted = false;
        std::size_t opened = 0;
        std::string line;
        // For: say "a # b" # c, the first '#' is inside quotes and stays, the second ends the
        // line. The loop stops there, so an odd quote within a comment is no error.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char ch = raw[i];
            if (ch == '"') {
                quoted = !quoted;
                if (quoted) opened = i;
            }
            if (ch == '#' && !quoted) break;
            line += ch;
        }
        if (quoted) return malformed("the quote at column " + std::to_string(opened + 1) + " is never closed");
        const auto tokens = tokenizeScriptLine(line);
        if (tokens.empty()) continue;
        const ScriptCommandEntry* entry = ScriptCommands::find(tokens[0]);
        if (!entry) {
            p.error = where + "unknown command " + scriptQuote(tokens[0]);
            p.commands.clear(); // a malformed script runs no line at all
            return p;
        }
        ScriptLine c;
        c.line = lineNo;
        c.verb = tokens[0];
        // Gets the line with its comment cut off, so that a Text argument does not take the
        // comment in.
        if (const std::string err = readLine(*entry, line, tokens, c); !err.empty()) {
            p.error = where + err;
            p.commands.clear();
            return p;
        }
        p.commands.push_back(std::move(c));
    }
    return p;
}

// Making the context takes the sound and vibration counts, so build the runner when the script is
// to begin, not earlier.
ScriptRunner::ScriptRunner(std::vector<ScriptLine> commands, std::string label, std::FILE* out)
    : commands_(std::move(commands)), label_(std::move(label)), context_(out) {}

ScriptRunner::Status ScriptRunner::fail(const ScriptLine& c, const std::string& why) {
    // What a failure quotes (expected texts, paths) comes from the script: bounded.
    constexpr std::size_t kMaxWhy = 1024;
    // Gives "label:line: command: reason", cut after kMaxWhy characters of the reason.
    failure_ = label_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " +
               (why.size() > kMaxWhy ? why.substr(0, kMaxWhy) + "... (cut)" : why);
    status_ = Status::Failed;
    return status_;
}

ScriptRunner::Status ScriptRunner::beforeFrame() {
    // Comes before runCommands, which may return early: a pressed key must go up even if the
    // script has just finished or failed.
    for (KeyCode k : context_.takeReleases()) Input::setKey(k, false);
    return runCommands(false);
}

ScriptRunner::Status ScriptRunner::afterQuit() {
    // Drops what is left of a wait, as no frame will come to end it; the commands after it can
    // still run.
    framesToRun_ = 0;
    waitUntil_ = -1;
    return runCommands(true);
}

ScriptRunner::Status ScriptRunner::runCommands(bool noMoreFrames) {
    if (status_ != Status::Running) return status_;
    if (framesToRun_ > 0) {
        // For "frames 3" the command leaves 2 here. The calls before the second and third frame
        // count down to 0, and the call before the fourth runs the next command.
        --framesToRun_;
        return status_;
    }
    if (waitUntil_ >= 0) {
        // The small tolerance keeps rounding in the summed frame times from costing one more
        // frame.
        if (Time::time() + 1e-6 < waitUntil_) return status_;
        waitUntil_ = -1;
    }
    while (next_ < commands_.size()) {
        // Moves on before running, so that a command that asks for frames is not run again when
        // the wait is over.
        const ScriptLine& c = commands_[next_++];
        const ScriptCommandEntry* entry = ScriptCommands::find(c.verb);
        if (!entry) return fail(c, "unknown command");
        const ScriptStep step = entry->run(c, context_);
        if (!step.error.empty()) return fail(c, step.error);
        // -1 means no time to wait for; a wait of 0 gives the current time and so still counts as
        // a wait.
        const double until = step.seconds >= 0 ? Time::time() + step.seconds : -1;
        if (step.frames > 0 || until >= 0) {
            // The command itself has run by now; only the frames it asks for are refused. After a
            // quit this fails even "wait 0", while "frames 0" goes on.
            if (noMoreFrames) return fail(c, "the game has quit; no more frames run");
            if (until >= 0 && Time::time() + 1e-6 >= until) continue; // a wait of 0
            // The frame that follows this return is the first of those asked for, hence the minus
            // one.
            framesToRun_ = step.frames > 0 ? step.frames - 1 : 0;
            waitUntil_ = until;
            return status_;
        }
    }
    // Reached only when no wait is pending, so a script that ends in "wait 2" is Running until the
    // two seconds have passed.
    status_ = Status::Done;
    return status_;
}

} // namespace citydrive
