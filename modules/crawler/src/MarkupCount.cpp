#include "MarkupCount.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace crawler {

namespace {

std::size_t markupItems(std::string_view text) {
    std::size_t items = 0;
    bool in_tag = false;
    bool in_word = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (c == '<') {
            ++items;
            in_tag = true;
            in_word = true;
        } else if (c == '>') {
            in_tag = false;
        } else if (in_tag && !blank && !in_word) {
            ++items;
        }
        in_word = in_tag && !blank;
    }
    return items;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameStart(char c) {
    return isLetter(c) || c == '_' || c == ':' || c == '.';
}

bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}

// The parser's blanks; a form feed is not one of them.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiNameStart(char c) {
    return isLetter(c) || c == '_' || c == ':';
}

bool isWide(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

// Walks the page as libxml2's HTML parser reads it, far enough to know where its start tags are
// and how many attributes each holds. What the parser skips (comments, processing instructions,
// end tags, the document type, the raw text of script and style, quoted values) the walk skips by
// the same rules, as it must: markup it took for a tag inside something the parser skips could
// hide a real tag from it. Every try at an attribute counts, a malformed one too, so the count may
// pass what the tree holds but never falls short of it; where the parser's reading depends on more
// than the walk follows, the walk says so rather than guess. A NUL ends the parser's work wherever
// it reads bytes rather than characters (in tags, at the start of content), and is a blank
// elsewhere.
class AttributeCounter {
public:
    explicit AttributeCounter(std::string_view page) : text(page) {}

    // Whether the walk met markup it does not follow; valid after mostAttributes().
    bool unclear() const { return unclear_markup; }

    std::size_t mostAttributes() {
        prolog();
        while (at < text.size()) {
            if (text[at] != '<') {
                at = std::min(text.find('<', at), text.size());
            } else if (startsWith("</")) {
                endTag();
            } else if (startsWithDoctype()) {
                // Out of place, it is followed by anything but an end tag, which is text there.
                doctype();
                markupOtherThanEndTag();
            } else {
                markupOtherThanEndTag();
            }
        }
        return most;
    }

private:
    // Blanks, comments and processing instructions, and one document type among them.
    void prolog() {
        if (startsWith("\xEF\xBB\xBF")) {
            at += 3;
        }
        skipPrologMisc();
        if (startsWithDoctype()) {
            doctype();
            skipPrologMisc();
        }
    }

    void skipPrologMisc() {
        skipBlanks();
        while (at < text.size() && (startsWith("<!--") || startsWith("<?"))) {
            if (startsWith("<!--")) {
                comment();
            } else {
                processingInstruction();
            }
            skipBlanks();
        }
    }

    void markupOtherThanEndTag() {
        if (at >= text.size() || text[at] != '<') {
            return;
        }
        if (startsWith("<!--")) {
            comment();
        } else if (startsWith("<?")) {
            processingInstruction();
        } else if (at + 1 < text.size() && isLetter(text[at + 1])) {
            ++at;
            startTag();
        } else {
            ++at;
        }
    }

private:
    bool startsWith(std::string_view prefix) const {
        return text.compare(at, prefix.size(), prefix) == 0;
    }

    bool startsWithDoctype() const {
        return startsWith("<!") && matchesWithoutCase("doctype", at + 2);
    }

    bool matchesWithoutCase(std::string_view lower_word, std::size_t from) const {
        if (text.size() - std::min(from, text.size()) < lower_word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < lower_word.size(); ++i) {
            if (lower(text[from + i]) != lower_word[i]) {
                return false;
            }
        }
        return true;
    }

    // The parser reads no further.
    void stop() { at = text.size(); }

    // "</", then a name and anything up to ">"; without a name, only the two characters.
    void endTag() {
        at += 2;
        if (at >= text.size() || !isNameStart(text[at])) {
            return;
        }
        skipToTagEnd();
    }

    // Up to the next ">" and past it, or the end of the parser's work at a NUL.
    void skipToTagEnd() {
        while (at < text.size() && text[at] != '>' && text[at] != '\0') {
            ++at;
        }
        if (at < text.size() && text[at] == '>') {
            ++at;
        } else {
            stop();
        }
    }

    // The parser ends a comment at "-->" or "--!>". One search for both: a search for each would
    // read to the page's end at every comment that lacks the other.
    void comment() {
        for (std::size_t dashes = text.find("--", at + 4); dashes != std::string_view::npos;
             dashes = text.find("--", dashes + 1)) {
            if (text.compare(dashes + 2, 1, ">") == 0 || text.compare(dashes + 2, 2, "!>") == 0) {
                at = dashes;
                return;
            }
        }
        at = text.size();
    }

    void doctype() {
        at += 9;
        skipBlanks();
        doctypeName();
        skipBlanks();
        if (matchesWithoutCase("system", at)) {
            at += 6;
            skipBlanks();
            literal();
        } else if (matchesWithoutCase("public", at)) {
            at += 6;
            skipBlanks();
            literal();
            skipBlanks();
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                literal();
            }
        }
        skipBlanks();
        skipToTagEnd();
    }

    void literal() {
        if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
            quoted();
        }
    }

    // "<?", then a name and anything up to ">"; without a name, only the two characters. Whether a
    // character past ASCII starts a name takes Unicode's letter classes, which the walk does not
    // copy: such a page is unclear.
    void processingInstruction() {
        at += 2;
        if (at < text.size() && isWide(text[at])) {
            markUnclear();
            return;
        }
        if (at >= text.size() || !isAsciiNameStart(text[at])) {
            return;
        }
        const std::size_t end = text.find('>', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }

    // Where the document type's name ends decides whether a quoted literal follows it.
    void doctypeName() {
        if (at >= text.size() || !(isAsciiNameStart(text[at]) || isWide(text[at]))) {
            return;
        }
        while (at < text.size() && isNameChar(text[at])) {
            ++at;
        }
        if (at < text.size() && isWide(text[at])) {
            markUnclear();
        }
    }

    // Reads the tag from its name on, counting the attributes tried in it.
    void startTag() {
        const std::size_t name_at = at;
        const std::size_t name_size = skipName();
        std::size_t attributes = 0;
        while (true) {
            skipBlanks();
            if (at >= text.size() || text[at] == '\0') {
                most = std::max(most, attributes);
                stop();
                return;
            }
            if (text[at] == '>') {
                ++at;
                break;
            }
            if (startsWith("/>")) {
                at += 2;
                most = std::max(most, attributes);
                return;
            }
            ++attributes;
            if (isNameStart(text[at])) {
                attribute();
            } else {
                skipBogus();
            }
        }
        most = std::max(most, attributes);
        for (const char* raw : {"script", "style"}) {
            if (name_size == std::strlen(raw) && matchesWithoutCase(raw, name_at)) {
                rawText(raw);
            }
        }
    }

    // A name as the parser takes it: at most 100 characters, the rest being a name of its own.
    std::size_t skipName() {
        const std::size_t from = at;
        while (at < text.size() && at - from < most_name && isNameChar(text[at])) {
            ++at;
        }
        return at - from;
    }

    void attribute() {
        skipName();
        skipBlanks();
        if (at >= text.size() || text[at] != '=') {
            return;
        }
        ++at;
        skipBlanks();
        if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
            quoted();
            return;
        }
        while (at < text.size() && text[at] != '\0' && text[at] != '>' && !isBlank(text[at])) {
            ++at;
        }
    }

    // A value or literal up to its closing quote, or up to a NUL, where the tag ends.
    void quoted() {
        const char quote = text[at];
        ++at;
        while (at < text.size() && text[at] != quote && text[at] != '\0') {
            ++at;
        }
        if (at < text.size() && text[at] == quote) {
            ++at;
        }
    }

    void skipBogus() {
        while (at < text.size() && text[at] != '\0' && text[at] != '>' && !isBlank(text[at]) &&
               !startsWith("/>")) {
            ++at;
        }
    }

    // Script and style hold text up to their own end tag, in any case. Where the parser goes on
    // from there depends on elements open before, which the walk does not follow: a body that
    // begins with an end tag of another name, or raw text ended by a longer name than its own, is
    // unclear.
    void rawText(std::string_view name) {
        while (at < text.size()) {
            if (text[at] == '\0') {
                stop();
                return;
            }
            if (startsWith("</")) {
                if (endsWithOwnName(name)) {
                    endTag();
                    return;
                }
                if (at + 2 < text.size() && isNameStart(text[at + 2])) {
                    markUnclear();
                    return;
                }
                at += 2;  // a "</" without a name is dropped and the raw text goes on
                continue;
            }
            if (text[at] == '<' && closesRawText(name)) {
                return;
            }
            for (; at < text.size(); ++at) {
                if (text[at] == '<' && startsWith("</") && matchesWithoutCase(name, at + 2)) {
                    break;
                }
            }
        }
    }

    bool endsWithOwnName(std::string_view name) const {
        const std::size_t after = at + 2 + name.size();
        return matchesWithoutCase(name, at + 2) &&
               (after >= text.size() || !isNameChar(text[after]));
    }

    // The start tags that end script or style where they begin it.
    bool closesRawText(std::string_view name) const {
        if (at + 1 >= text.size() || !isAsciiNameStart(text[at + 1])) {
            return false;
        }
        std::string next;
        for (std::size_t i = at + 1;
             i < text.size() && next.size() < most_name && isNameChar(text[i]) && text[i] != '.';
             ++i) {
            next += lower(text[i]);
        }
        return name == "script" ? next == "noscript" : next == "body" || next == "frameset";
    }

    // What libxml2 makes of the rest depends on more than the walk follows.
    void markUnclear() {
        unclear_markup = true;
        stop();
    }

    void skipBlanks() {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
    }

    static constexpr std::size_t most_name = 100;
    std::string_view text;
    std::size_t at = 0;
    std::size_t most = 0;
    bool unclear_markup = false;
};

}  // namespace

MarkupCount countMarkup(std::string_view text) {
    MarkupCount count;
    count.items = markupItems(text);
    AttributeCounter attributes(text);
    count.most_attributes = attributes.mostAttributes();
    count.unclear = attributes.unclear();
    return count;
}

}  // namespace crawler
