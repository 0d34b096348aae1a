// solve_command.cpp -- options, the position's description, the answer, and the figures
#include "solver/solve_command.h"

#include <cstdio>
#include <ctime>
#include <map>

#include "app/version.h"

#include "solver/all_command.h"
#include "solver/colour_command.h"
#include "solver/colour_position.h"
#include "solver/colour_stats.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solver.h"

const char* const kSolveHelp =
    "Usage: korvex-solve [--program vantrel|vantrel-b] [--shape] [--fast]\n"
    "                    [--metric key|twist] [--json] [--position TEXT]\n"
    "                    [--keys KEYS | NOTATION]\n"
    "       korvex-solve --all [--limit N] [--program P] [--shape] [--metric M]\n"
    "                    [--json] [--position TEXT] [--keys KEYS | NOTATION]\n"
    "       korvex-solve --scramble [--program P] [--count N] [--seed S]\n"
    "                    [--min-distance D] [--metric key|twist] [--fast] [--json]\n"
    "       korvex-solve --stats [--json]\n"
    "       korvex-solve --help | --version\n"
    "\n"
    "Plays the moves from the start position (or from --position) and prints the\n"
    "position's layers, its distance to home and a solution, in the notation and as\n"
    "keys.\n"
    "\n"
    "  --program vantrel    solve what the one-colour program shows: the shape and each\n"
    "                       block's set (the default), optimally\n"
    "  --program vantrel-b  bring every block home, as the four-colour program shows it,\n"
    "                       optimally, the search shared among every core (mostly a\n"
    "                       fraction of a second; where the search gives up, after a\n"
    "                       set number of positions searched, the fast answer)\n"
    "  --fast               bring every block home at once (vantrel-b unless --program\n"
    "                       vantrel): the moves may not be the fewest, and the answer\n"
    "                       says the lower bound\n"
    "  --shape              solve the shape whichever the program\n"
    "  --position TEXT      start from the page's position text: four characters a block\n"
    "                       in the block table's order (layer 0/1, slot a..l, width 1/2,\n"
    "                       set U/B); moves given too are played after it\n"
    "  --scramble           draw random-state scrambles: positions drawn uniformly with\n"
    "                       Korvex's generator, reached by a solution undone;\n"
    "                       vantrel-b's come with their optimal distance, a search of\n"
    "                       seconds each on all cores (or the lower bound where it gives\n"
    "                       up), with --fast with the lower bound at once\n"
    "  --count N            how many scrambles (1 to 10000, 1 by default)\n"
    "  --seed S             the generator's seed (0 to 4294967295; the clock by default)\n"
    "  --min-distance D     draw again while the distance (for vantrel-b its lower\n"
    "                       bound) is less than D\n"
    "  --metric key         count every key press (the default)\n"
    "  --metric twist       count a pair (u,d) of layer turns, or a revolve, as one move\n"
    "  --keys KEYS          the moves as keys 1 to 5\n"
    "  NOTATION             the moves in the notation: (u,d) for the layers' turns in\n"
    "                       twelfths, u clockwise from above, d clockwise from below,\n"
    "                       and / for a revolve, e.g. (-1,0)/(0,3)/\n"
    "  --all                list every optimal solution (each notation once: the\n"
    "                       order of the keys within a pair (u,d) makes no other),\n"
    "                       for vantrel-b by the optimal search\n"
    "  --limit N            list at most N (1 to 1000000, 100 by default)\n"
    "  --json               print one JSON object\n"
    "  --stats              print the puzzle's figures: searched for the shapes and\n"
    "                       vantrel, recorded from a random sample for vantrel-b\n"
    "  --help               print this help\n"
    "  --version            print the version\n"
    "\n"
    "Each option may be given once; --stats takes no moves and no other option but\n"
    "--json. An option's value may follow it or be joined to it: --keys=13444.\n"
    "\n"
    "Examples:\n"
    "  korvex-solve --keys 13444\n"
    "  korvex-solve --metric twist '(-1,0)/(0,3)/'\n"
    "  korvex-solve --program vantrel-b --json --keys 2223\n"
    "  korvex-solve --all --keys 1144\n"
    "\n"
    "Exit status: 0 on success; 1 when the answer cannot be written out or memory runs\n"
    "out; 2 for bad input (an unknown or repeated option, options that cannot go\n"
    "together, an unknown key or token, a revolve that the position refuses, or a\n"
    "position text that is not a position).\n";

const char* const kSolveVersion =
    "korvex-solve (Korvex) " KORVEX_VERSION "\n"
    "Copyright (c) 2026 the Korvex developers\n"
    "MIT licence: you may use, copy, change and pass it on; there is no warranty.\n";

namespace {

struct Options {
    bool shape = false;
    bool json = false;
    bool stats = false;
    bool help = false;
    bool version = false;
    bool colours = false; // every block
    bool fast = false;
    bool scramble = false;
    bool all = false; // every optimal solution
    size_t limit = kDefaultSolutionLimit;
    std::string position; // the page's position text
    ScrambleRequest request{};
    SolverMetric metric = SolverMetric::Key;
    std::string keys;
    std::string notation;
    std::map<std::string, std::string> given; // the options met so far, by their long names,
                                              // with the values they came with
};

// What an option with a value does to the options read so far; false with `error` for a
// bad value.
using ApplyValue = bool (*)(Options& options, const std::string& value, std::string& error);

bool ApplyProgram(Options& options, const std::string& word, std::string& error) {
    if (word != "vantrel" && word != "vantrel-b") {
        error = "unknown program '" + QuotedForMessage(word) + "' (vantrel or vantrel-b)";
        return false;
    }
    options.colours = word == "vantrel-b";
    return true;
}

bool ApplyMetric(Options& options, const std::string& word, std::string& error) {
    if (word != "key" && word != "twist") {
        error = "unknown metric '" + QuotedForMessage(word) + "' (key or twist)";
        return false;
    }
    options.metric = word == "key" ? SolverMetric::Key : SolverMetric::Twist;
    return true;
}

bool ApplyKeys(Options& options, const std::string& keys, std::string&) {
    options.keys = keys;
    return true;
}

bool ApplyPosition(Options& options, const std::string& text, std::string&) {
    options.position = text;
    return true;
}

// A decimal number within first..last, digits only.
bool ReadNumber(const std::string& text, uint32_t first, uint32_t last, uint32_t& number,
                std::string& error) {
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || value > last) {
            value = uint64_t{last} + 1;
            break;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (text.empty() || value < first || value > last) {
        error = "'" + QuotedForMessage(text) + "' is not a number from " + std::to_string(first) +
                " to " + std::to_string(last);
        return false;
    }
    number = static_cast<uint32_t>(value);
    return true;
}

bool ApplyCount(Options& options, const std::string& word, std::string& error) {
    uint32_t count = 0;
    if (!ReadNumber(word, 1, 10000, count, error)) {
        error = "option --count: " + error;
        return false;
    }
    options.request.count = static_cast<int>(count);
    return true;
}

bool ApplySeed(Options& options, const std::string& word, std::string& error) {
    if (!ReadNumber(word, 0, 0xFFFFFFFFu, options.request.seed, error)) {
        error = "option --seed: " + error;
        return false;
    }
    return true;
}

bool ApplyMinDistance(Options& options, const std::string& word, std::string& error) {
    uint32_t distance = 0;
    if (!ReadNumber(word, 0, 1000, distance, error)) {
        error = "option --min-distance: " + error;
        return false;
    }
    options.request.minDistance = static_cast<int>(distance);
    return true;
}

bool ApplyLimit(Options& options, const std::string& word, std::string& error) {
    uint32_t limit = 0;
    if (!ReadNumber(word, 1, 1000000, limit, error)) {
        error = "option --limit: " + error;
        return false;
    }
    options.limit = limit;
    return true;
}

// An option is a switch (it sets `flag`) or takes a value (`apply` reads it).
struct OptionRule {
    const char* name;      // its long name, as --help writes it
    const char* shortName; // or nullptr
    bool Options::*flag;
    ApplyValue apply;
};

// Bare words (the notation) count as one option of this name, which may be given in
// several words.
constexpr const char* kNotation = "NOTATION";

// Every option of the command line. A new one goes here, and into kConflicts if it cannot
// go with some other.
const OptionRule kOptionRules[] = {
    {"--help", "-h", &Options::help, nullptr},
    {"--version", nullptr, &Options::version, nullptr},
    {"--json", nullptr, &Options::json, nullptr},
    {"--stats", nullptr, &Options::stats, nullptr},
    {"--shape", nullptr, &Options::shape, nullptr},
    {"--program", nullptr, nullptr, ApplyProgram},
    {"--metric", nullptr, nullptr, ApplyMetric},
    {"--keys", nullptr, nullptr, ApplyKeys},
    {"--fast", nullptr, &Options::fast, nullptr},
    {"--position", nullptr, nullptr, ApplyPosition},
    {"--scramble", nullptr, &Options::scramble, nullptr},
    {"--count", nullptr, nullptr, ApplyCount},
    {"--seed", nullptr, nullptr, ApplySeed},
    {"--min-distance", nullptr, nullptr, ApplyMinDistance},
    {"--all", nullptr, &Options::all, nullptr},
    {"--limit", nullptr, nullptr, ApplyLimit},
};

// Options that cannot go together, and why.
struct Conflict {
    const char* first;
    const char* second;
    const char* why;
};
const Conflict kConflicts[] = {
    {"--keys", kNotation, "give the moves one way"},
    {"--stats", "--keys", "--stats takes no moves"},
    {"--stats", kNotation, "--stats takes no moves"},
    {"--stats", "--program", "--stats reports both programs"},
    {"--stats", "--shape", "--stats reports the shapes and what vantrel shows"},
    {"--stats", "--metric", "--stats reports both metrics"},
    {"--help", "--version", "ask for one"},
    {"--stats", "--position", "--stats takes no position"},
    {"--stats", "--fast", "--stats reports the exact tables"},
    {"--stats", "--scramble", "ask for one"},
    {"--scramble", "--keys", "--scramble takes no moves"},
    {"--scramble", kNotation, "--scramble takes no moves"},
    {"--scramble", "--position", "--scramble draws its positions"},
    {"--scramble", "--shape", "--scramble draws positions of a program"},
    {"--all", "--stats", "--all lists the solutions of one position"},
    {"--all", "--scramble", "--all lists the solutions of one position"},
    {"--all", "--fast", "--all lists optimal solutions only"},
};

// Options that only a scramble takes.
const char* const kScrambleOnly[] = {"--count", "--seed", "--min-distance"};

bool Given(const Options& options, const char* name) { return options.given.count(name) != 0; }

const OptionRule* FindOption(const std::string& name) {
    for (const OptionRule& rule : kOptionRules) {
        if (name == rule.name || (rule.shortName != nullptr && name == rule.shortName)) {
            return &rule;
        }
    }
    return nullptr;
}

// How a conflict names an option: the notation by what was given (cut when long).
std::string NameInMessage(const Options& options, const std::string& name) {
    if (name != kNotation) {
        return name;
    }
    return "the notation '" + QuotedForMessage(options.notation) + "'";
}

bool ReadOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg[0] != '-') {
            options.notation += (Given(options, kNotation) ? " " : "") + arg;
            options.given[kNotation] = options.notation;
            continue;
        }
        // --name=value is --name value.
        const size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionRule* rule = FindOption(name);
        const bool takesValue = rule != nullptr && rule->apply != nullptr;
        if (rule == nullptr || (equals != std::string::npos && !takesValue)) {
            error = "unknown option '" + QuotedForMessage(arg) + "' (see korvex-solve --help)";
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (takesValue) {
            if (i + 1 >= args.size()) {
                error = "option " + std::string(rule->name) + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (Given(options, rule->name)) {
            const std::string& first = options.given[rule->name];
            error = std::string(rule->name) + " is given twice" +
                    (takesValue ? ", as '" + QuotedForMessage(first) + "' and as '" +
                                      QuotedForMessage(value) + "'"
                                : std::string()) +
                    ": give it once";
            return false;
        }
        options.given[rule->name] = value;
        if (!takesValue) {
            options.*rule->flag = true;
        } else if (!rule->apply(options, value, error)) {
            return false;
        }
    }
    for (const Conflict& conflict : kConflicts) {
        if (Given(options, conflict.first) && Given(options, conflict.second)) {
            error = NameInMessage(options, conflict.first) + " and " +
                    NameInMessage(options, conflict.second) +
                    " cannot go together: " + conflict.why;
            return false;
        }
    }
    for (const char* name : kScrambleOnly) {
        if (Given(options, name) && !options.scramble) {
            error = std::string(name) + " goes with --scramble";
            return false;
        }
    }
    if (Given(options, "--limit") && !options.all) {
        error = "--limit goes with --all";
        return false;
    }
    if (!options.help && !options.version && !options.stats && !options.scramble &&
        !Given(options, "--position") && !Given(options, "--keys") && !Given(options, kNotation)) {
        error = "no moves given (--keys KEYS or NOTATION; --help tells more)";
        return false;
    }
    // --fast alone is the four-colour program's fast answer; vantrel's is exact at once.
    options.colours = options.colours || (options.fast && !Given(options, "--program"));
    return true;
}

// Moves typed as keys where the notation was expected: digits 1 to 5 and blanks only.
bool LooksLikeKeys(const std::string& text) {
    return text.find_first_not_of("12345 \t") == std::string::npos;
}

// A layer as twelve characters: w a wedge, < and > the halves of a kite; and the sets as
// U (upper set) and B (bottom set) under them.
void DescribeLayers(const SolverPosition& position, bool sets, std::string& out) {
    static const char* const kNames[kSolverLayers] = {"upper layer:  ", "bottom layer: "};
    for (int layer = 0; layer < kSolverLayers; ++layer) {
        std::string kinds(kSolverSlots, '?');
        std::string owners(kSolverSlots, ' ');
        for (const PlacedBlock& block : position.blocks) {
            if (block.layer != layer) {
                continue;
            }
            const char owner = block.upperSet ? 'U' : 'B';
            kinds[block.start] = block.width == 1 ? 'w' : '<';
            owners[block.start] = owner;
            if (block.width == 2) {
                kinds[(block.start + 1) % kSolverSlots] = '>';
                owners[(block.start + 1) % kSolverSlots] = owner;
            }
        }
        out += kNames[layer] + kinds + (sets ? "  sets " + owners : std::string()) + "\n";
    }
}

std::string JsonList(const std::vector<uint64_t>& counts) {
    std::string list = "[";
    for (size_t i = 0; i < counts.size(); ++i) {
        list += (i ? ", " : "") + std::to_string(counts[i]);
    }
    return list + "]";
}

uint64_t Sum(const std::vector<uint64_t>& counts) {
    uint64_t total = 0;
    for (uint64_t count : counts) {
        total += count;
    }
    return total;
}

// A sequence from the start to a position at the largest distance: the inverse of the
// solution of the first such position in index order.
std::string FarthestShapeKeys(const ShapeDistances& shapes) {
    const int largest = static_cast<int>(shapes.histogram.size()) - 1;
    for (int shape = 0; shape < kShapeCount; ++shape) {
        if (shapes.distance[shape] == largest) {
            return InverseKeys(SolveShape(ShapePositionAt(shape), shapes.metric).keys);
        }
    }
    return "";
}

std::string FarthestKeys(const DistanceTable& table) {
    const int largest = table.Largest();
    const int entry = largest % 3;
    const MoveTables& tables = GetMoveTables();
    for (uint32_t index = 0; index < kPositionCount; ++index) {
        if (table.EntryAt(index) != entry) {
            continue;
        }
        // A position at the largest distance has no neighbour one move farther; most
        // positions three moves nearer have one, so the costly walk runs on few.
        bool fartherNeighbour = false;
        ForEachNeighbour(tables, table.metric, index, [&](uint32_t to, int) {
            fartherNeighbour = fartherNeighbour || table.EntryAt(to) == (entry + 1) % 3;
        });
        if (!fartherNeighbour && DistanceOf(table, index) == largest) {
            return InverseKeys(SolveOneColour(table, PositionAt(index)).keys);
        }
    }
    return "";
}

void PrintStats(bool json, std::string& out) {
    const ShapeDistances& shapeKey = GetShapeDistances(SolverMetric::Key);
    const ShapeDistances& shapeTwist = GetShapeDistances(SolverMetric::Twist);
    const DistanceTable& key = GetDistanceTable(SolverMetric::Key);
    const DistanceTable& twist = GetDistanceTable(SolverMetric::Twist);
    const std::string farShapeKey = FarthestShapeKeys(shapeKey);
    const std::string farShapeTwist = FarthestShapeKeys(shapeTwist);
    const std::string farKey = FarthestKeys(key);
    const std::string farTwist = FarthestKeys(twist);
    auto keysAndNotation = [](const std::string& keys) {
        return "\"" + keys + "\", \"" + NotationOfKeys(keys) + "\"";
    };
    if (json) {
        out += "{\"shapes\": {\"reachable\": " + std::to_string(Sum(shapeKey.histogram)) +
               ", \"largest_key\": " + std::to_string(shapeKey.histogram.size() - 1) +
               ", \"largest_twist\": " + std::to_string(shapeTwist.histogram.size() - 1) +
               ", \"histogram_key\": " + JsonList(shapeKey.histogram) +
               ", \"histogram_twist\": " + JsonList(shapeTwist.histogram) +
               ", \"farthest_key\": [" + keysAndNotation(farShapeKey) + "], \"farthest_twist\": [" +
               keysAndNotation(farShapeTwist) + "]}, " +
               "\"vantrel\": {\"reachable\": " + std::to_string(key.Reachable()) +
               ", \"largest_key\": " + std::to_string(key.Largest()) +
               ", \"largest_twist\": " + std::to_string(twist.Largest()) +
               ", \"histogram_key\": " + JsonList(key.histogram) +
               ", \"histogram_twist\": " + JsonList(twist.histogram) + ", \"farthest_key\": [" +
               keysAndNotation(farKey) + "], \"farthest_twist\": [" + keysAndNotation(farTwist) +
               "]}, " + ColourStatsJson() + "}\n";
        return;
    }
    auto table = [&](const char* title, const std::vector<uint64_t>& counts) {
        out += std::string(title) + "\n  distance  positions\n";
        for (size_t d = 0; d < counts.size(); ++d) {
            char line[64];
            std::snprintf(line, sizeof line, "  %8zu  %llu\n", d,
                          static_cast<unsigned long long>(counts[d]));
            out += line;
        }
    };
    out += "shapes: " + std::to_string(Sum(shapeKey.histogram)) + " of " +
           std::to_string(kShapeCount) + " reachable; largest distance " +
           std::to_string(shapeKey.histogram.size() - 1) + " keys, " +
           std::to_string(shapeTwist.histogram.size() - 1) + " twists\n";
    out += "  farthest (keys):   " + farShapeKey + "  " + NotationOfKeys(farShapeKey) + "\n";
    out += "  farthest (twists): " + farShapeTwist + "  " + NotationOfKeys(farShapeTwist) + "\n";
    out += "vantrel: " + std::to_string(key.Reachable()) + " of " + std::to_string(kPositionCount) +
           " reachable; largest distance " + std::to_string(key.Largest()) + " keys, " +
           std::to_string(twist.Largest()) + " twists\n";
    out += "  farthest (keys):   " + farKey + "  " + NotationOfKeys(farKey) + "\n";
    out += "  farthest (twists): " + farTwist + "  " + NotationOfKeys(farTwist) + "\n";
    table("shapes, key metric", shapeKey.histogram);
    table("shapes, twist metric", shapeTwist.histogram);
    table("vantrel, key metric", key.histogram);
    table("vantrel, twist metric", twist.histogram);
    out += ColourStatsText();
}

void WriteAllSolutions(const Options& options, const SolverPosition& position, std::string& out,
                       SearchProgress progress) {
    if (options.colours && !options.shape) {
        WriteAllColourSolutions(position, options.metric, options.limit, options.json, out,
                                progress);
        return;
    }
    const SolutionList list =
        options.shape
            ? ListShapeSolutions(position, options.metric, options.limit)
            : ListOneColourSolutions(GetDistanceTable(options.metric), position, options.limit);
    if (!options.json) {
        DescribeLayers(position, !options.shape, out);
    }
    WriteSolutionList(list, options.metric, options.shape ? "the shape" : "what vantrel shows",
                      options.json, out);
}

} // namespace

int RunSolveCommand(const std::vector<std::string>& args, std::string& out, std::string& err,
                    SearchProgress progress) {
    Options options;
    std::string error;
    if (!ReadOptions(args, options, error)) {
        err += "korvex-solve: " + error + "\n";
        return kSolveUsageError;
    }
    if (options.help) {
        out += kSolveHelp;
        return 0;
    }
    if (options.version) {
        out += kSolveVersion;
        return 0;
    }
    // The one-colour tables take a second or more on a busy machine, so the answers that
    // read them build them first, telling `progress`, as the large tables do.
    if (options.stats) {
        GetDistanceTable(SolverMetric::Key, 0, progress);
        GetDistanceTable(SolverMetric::Twist, 0, progress);
        PrintStats(options.json, out);
        return 0;
    }
    if (options.scramble) {
        ScrambleRequest request = options.request;
        request.colours = options.colours;
        request.metric = options.metric;
        if (!Given(options, "--seed")) {
            request.seed = static_cast<uint32_t>(std::time(nullptr));
        }
        if (!request.colours || !options.fast) {
            GetDistanceTable(request.metric, 0, progress);
        }
        const int largest = LargestScrambleDistance(request.colours, request.metric);
        if (request.minDistance > largest) {
            err += "korvex-solve: --min-distance " + std::to_string(request.minDistance) +
                   ": no position is that far (at most " + std::to_string(largest) + ")\n";
            return kSolveUsageError;
        }
        if (!options.json) {
            out += "seed: " + std::to_string(request.seed) + "\n";
        }
        WriteScrambles(request, !options.fast, options.json, out, progress);
        return 0;
    }
    SolverPosition position = HomePosition();
    if (Given(options, "--position") && !ReadPositionText(options.position, position, error)) {
        err += "korvex-solve: --position: " + error + "\n";
        return kSolveUsageError;
    }
    std::vector<MoveToken> tokens;
    const bool byKeys = Given(options, "--keys");
    const bool read = byKeys ? ReadKeys(options.keys, tokens, error)
                             : ReadNotation(options.notation, tokens, error);
    if (!read && !byKeys && LooksLikeKeys(options.notation)) {
        error = "'" + QuotedForMessage(options.notation) +
                "' is keys, not the notation: give them as --keys '" +
                QuotedForMessage(options.notation) + "'";
    }
    if (!read || !PlayTokens(position, tokens, error)) {
        err += "korvex-solve: " + error + "\n";
        return kSolveUsageError;
    }
    if (!options.shape && !(options.colours && options.fast)) {
        GetDistanceTable(options.metric, 0, progress);
    }
    if (options.all) {
        WriteAllSolutions(options, position, out, progress);
        return 0;
    }
    if (options.colours && !options.shape) {
        WriteColourAnswer(position, options.metric, options.fast, options.json, out, progress);
        return 0;
    }
    const SolverTarget target = options.shape ? SolverTarget::Shape : SolverTarget::OneColour;
    const SolverAnswer answer = Solve(position, target, options.metric);
    if (options.json) {
        out += AnswerJson(answer) + "\n";
        return 0;
    }
    DescribeLayers(position, target == SolverTarget::OneColour, out);
    out += std::string("distance: ") + std::to_string(answer.distance) +
           (options.metric == SolverMetric::Key ? " key" : " twist") +
           (answer.distance == 1 ? "" : "s") +
           (target == SolverTarget::Shape ? " (the shape)\n" : " (what vantrel shows)\n");
    out +=
        "solution: " + (answer.notation.empty() ? std::string("(none needed)") : answer.notation) +
        "\n";
    out += "keys:     " + answer.keys + "\n";
    return 0;
}
