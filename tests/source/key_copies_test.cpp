// key_copies_test.cpp -- the README, the manual page and the page's buttons list the keys that the
// program has
//
// The program's keys come from the key table it dispatches through; what each copy says
// a key's help line is, is checked against the help text that the program prints, so a
// fault in the build's reading of the table shows up here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/key_table.h"
#include "app/keyboard.h"
#include "tests/support/korvex_test.h"

#ifndef KORVEX_SOURCE_DIR
#error "KORVEX_SOURCE_DIR must name the source folder"
#endif
#ifndef KORVEX_BINARY_DIR
#error "KORVEX_BINARY_DIR must name the build folder"
#endif

namespace {

using KeyNames = std::set<std::string>;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string KeyName(int code) {
    return code == 27 ? "Esc" : std::string(1, static_cast<char>(code));
}

// The table's keys, split by whether the help lists them.
struct TableKeys {
    KeyNames helped, unhelped, moves;
};

TableKeys ReadTable() {
    TableKeys keys;
#define KORVEX_IGNORE(...)
#define KORVEX_KEY_NAME(code, echo, action, help, note) \
    (help[0] != '\0' ? keys.helped : keys.unhelped).insert(KeyName(code));
#define KORVEX_MOVE_NAME(code, echo, action, help, note) \
    KORVEX_KEY_NAME(code, echo, action, help, note) keys.moves.insert(KeyName(code));
    KORVEX_KEYS(KORVEX_IGNORE, KORVEX_KEY_NAME, KORVEX_MOVE_NAME, KORVEX_IGNORE)
#undef KORVEX_IGNORE
#undef KORVEX_KEY_NAME
#undef KORVEX_MOVE_NAME
    return keys;
}

// The key lines of the help text the program prints, in order, trailing blanks dropped:
// ("d", "Toggle: Demo Start / Stop"), ...
std::string DropTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::pair<std::string, std::string>> PrintedHelpLines() {
    const std::string help = CaptureOutput([] { PrintTitle(); });
    std::vector<std::pair<std::string, std::string>> lines;
    for (const std::string& line : SplitLines(help)) {
        if (line.size() > 5 && line.compare(0, 2, "  ") == 0 && line[2] != ' ' &&
            line.compare(3, 2, ": ") == 0)
            lines.emplace_back(line.substr(2, 1), DropTrailingBlanks(line.substr(5)));
    }
    return lines;
}

// Backquoted words of a piece of Markdown: `m` `n` `b` gives m, n, b.
std::vector<std::string> QuotedWords(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t open = text.find('`'); open != std::string::npos;) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        words.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return words;
}

void AddUnique(KeyNames& names, const std::vector<std::string>& words, const std::string& where) {
    for (const std::string& word : words)
        EXPECT_TRUE(names.insert(word).second) << where << " lists " << word << " twice";
}

// "\-" is the manual page's minus sign; "\&" a zero-width guard.
std::string ManText(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '-' || text[i + 1] == '&')) {
            if (text[i + 1] == '-') plain += '-';
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The text of `"name": "..."` in a line of JSON without escapes; "" when absent.
std::string JsonField(const std::string& line, const std::string& name) {
    const std::string start = "\"" + name + "\": \"";
    const std::size_t at = line.find(start);
    if (at == std::string::npos) return "";
    const std::size_t from = at + start.size();
    return line.substr(from, line.find('"', from) - from);
}

using KeyCopyTest = KorvexTest;

} // namespace

// The README's "| key | does |" table names the keys of the help text, and the line
// below it ("Not in the help text: ...") the others; no key twice, none missing.
TEST_F(KeyCopyTest, ReadmeListsExactlyTheProgramsKeys) {
    const std::vector<std::string> readme = SplitLines(ReadText(KORVEX_SOURCE_DIR "/README.md"));
    ASSERT_FALSE(readme.empty()) << "README.md not found";
    KeyNames inTable, belowTable;
    bool sawTable = false, sawBelow = false;
    for (std::size_t i = 0; i < readme.size(); ++i) {
        if (readme[i] != "| key | does |") continue;
        sawTable = true;
        std::size_t row = i + 2; // past the |---|---| line
        for (; row < readme.size() && !readme[row].empty() && readme[row][0] == '|'; ++row) {
            const std::size_t cellEnd = readme[row].find('|', 1);
            ASSERT_NE(cellEnd, std::string::npos) << readme[row];
            AddUnique(inTable, QuotedWords(readme[row].substr(1, cellEnd - 1)), "the key table");
        }
        std::string paragraph;
        for (++row; row < readme.size() && !readme[row].empty(); ++row)
            paragraph += readme[row] + " ";
        sawBelow = paragraph.rfind("Not in the help text:", 0) == 0;
        if (sawBelow) AddUnique(belowTable, QuotedWords(paragraph), "the line below the table");
        break;
    }
    ASSERT_TRUE(sawTable) << "no \"| key | does |\" table in README.md";
    ASSERT_TRUE(sawBelow) << "no \"Not in the help text:\" line after README.md's key table";
    const TableKeys keys = ReadTable();
    EXPECT_EQ(inTable, keys.helped);
    EXPECT_EQ(belowTable, keys.unhelped);
}

// The manual page's key section lists the help's key lines as the program prints them,
// in the same order, and then the keys that the help leaves out.
TEST_F(KeyCopyTest, ManualPageListsTheHelpTextsKeysAndTheOthers) {
    const std::string page = ReadText(KORVEX_BINARY_DIR "/packaging/vantrel.6");
    ASSERT_FALSE(page.empty()) << "the build wrote no manual page";
    const std::vector<std::string> lines = SplitLines(page);
    const auto keys = std::find(lines.begin(), lines.end(), ".SH KEYS");
    ASSERT_NE(keys, lines.end()) << "no KEYS section";
    const auto others = std::find(keys, lines.end(), ".SS Keys not in the help text");
    const auto end = std::find_if(keys + 1, lines.end(),
                                  [](const std::string& l) { return l.rfind(".SH ", 0) == 0; });
    ASSERT_TRUE(others < end) << "no keys outside the help in the KEYS section";
    // .TP, .B key, then the entry's text.
    std::vector<std::pair<std::string, std::string>> helpEntries;
    KeyNames otherEntries;
    for (auto line = keys; line + 2 < end; ++line) {
        if (*line != ".TP" || line[1].rfind(".B ", 0) != 0) continue;
        const std::string key = ManText(line[1].substr(3));
        if (line < others) helpEntries.emplace_back(key, ManText(line[2]));
        else otherEntries.insert(key);
    }
    EXPECT_EQ(helpEntries, PrintedHelpLines());
    EXPECT_EQ(otherEntries, ReadTable().unhelped);
}

// The page's buttons: every key once, the moves apart in the pad, each help key labelled
// with its help line as printed.
TEST_F(KeyCopyTest, PageButtonsCarryEveryKeyWithItsHelpLine) {
    std::map<std::string, std::string> labels; // by button name
    const std::string json = ReadText(KORVEX_BINARY_DIR "/generated/key_buttons.json");
    ASSERT_FALSE(json.empty()) << "key_buttons.json not written by the build";
    KeyNames buttons;
    for (const std::string& line : SplitLines(json)) {
        if (line.find('{') == std::string::npos) continue; // the brackets of the array
        const std::string name = JsonField(line, "name");
        ASSERT_FALSE(name.empty()) << line;
        EXPECT_EQ(JsonField(line, "key"), name == "Esc" ? "Escape" : name);
        EXPECT_TRUE(labels.emplace(name, JsonField(line, "label")).second) << name << " twice";
        EXPECT_FALSE(JsonField(line, "group").empty()) << name << " has no group";
        buttons.insert(name);
    }
    // The pad's buttons and the page's map of the moves, both written from the move table.
    const std::string pad = ReadText(KORVEX_BINARY_DIR "/generated/move_pad.html");
    ASSERT_FALSE(pad.empty()) << "move_pad.html not written by the build";
    std::vector<std::string> padKeys;
    for (std::size_t at = pad.find("data-key=\""); at != std::string::npos;
         at = pad.find("data-key=\"", at + 1)) {
        const std::size_t from = at + 10;
        padKeys.push_back(pad.substr(from, pad.find('"', from) - from));
    }
    std::vector<std::string> mapKeys;
    for (const std::string& line :
         SplitLines(ReadText(KORVEX_BINARY_DIR "/generated/moves.json"))) {
        if (line.find('{') != std::string::npos) mapKeys.push_back(JsonField(line, "key"));
    }
    const TableKeys table = ReadTable();
    EXPECT_EQ(KeyNames(padKeys.begin(), padKeys.end()), table.moves);
    EXPECT_EQ(padKeys.size(), table.moves.size()) << pad;
    EXPECT_EQ(KeyNames(mapKeys.begin(), mapKeys.end()), table.moves);
    EXPECT_EQ(mapKeys.size(), table.moves.size());
    EXPECT_EQ(table.moves, (KeyNames{"1", "2", "3", "4", "5"}));
    KeyNames all = table.helped;
    all.insert(table.unhelped.begin(), table.unhelped.end());
    KeyNames both = buttons;
    both.insert(table.moves.begin(), table.moves.end());
    EXPECT_EQ(both, all);
    for (const std::string& key : table.moves) EXPECT_EQ(buttons.count(key), 0u) << key;
    for (const auto& [key, line] : PrintedHelpLines()) {
        if (table.moves.count(key) == 0) {
            EXPECT_EQ(labels[key], line) << key;
        }
    }
    for (const std::string& key : table.unhelped) EXPECT_FALSE(labels[key].empty()) << key;
}
