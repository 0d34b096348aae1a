// solve_command.cpp -- options, the position's description, the answer, and the figures
#include "solver/solve_command.h"

#include <cstdio>
#include <ctime>

#include "solver/colour_command.h"
#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solver.h"

const char* const kSolveHelp =
    "Usage: korvex-solve [--program vantrel|vantrel-b] [--shape] [--fast]\n"
    "                    [--metric key|twist] [--json] [--position TEXT]\n"
    "                    [--keys KEYS | NOTATION]\n"
    "       korvex-solve --scramble [--program P] [--count N] [--seed S]\n"
    "                    [--min-distance D] [--metric key|twist] [--json]\n"
    "       korvex-solve --stats [--json]\n"
    "\n"
    "Plays the moves from the start position (or from --position) and prints the\n"
    "position's layers, its distance to home and a solution, in the notation and as\n"
    "keys.\n"
    "\n"
    "  --program vantrel    solve what the one-colour program shows: the shape and each\n"
    "                       block's set (the default), optimally\n"
    "  --program vantrel-b  bring every block home, as the four-colour program shows it,\n"
    "                       optimally (seconds far from home in keys; where the search\n"
    "                       gives up, after about 90 s in keys or 12 s in twists, the\n"
    "                       fast answer)\n"
    "  --fast               bring every block home at once (vantrel-b unless --program\n"
    "                       vantrel): the moves may not be the fewest, and the answer\n"
    "                       says the lower bound\n"
    "  --shape              solve the shape whichever the program\n"
    "  --position TEXT      start from the page's position text: four characters a block\n"
    "                       in the block table's order (layer 0/1, slot a..l, width 1/2,\n"
    "                       set U/B); moves given too are played after it\n"
    "  --scramble           draw random-state scrambles: positions drawn uniformly with\n"
    "                       Korvex's generator, reached by a solution undone\n"
    "  --count N            how many scrambles (1 to 10000, 1 by default)\n"
    "  --seed S             the generator's seed (0 to 4294967295; the clock by default)\n"
    "  --min-distance D     draw again while the distance (for vantrel-b its lower\n"
    "                       bound) is less than D\n"
    "                       vantrel-b's scrambles come with their optimal distance, a\n"
    "                       search of seconds each on all cores (or the lower bound\n"
    "                       where it gives up); with --fast, with the lower bound at once\n"
    "  --metric key         count every key press (the default)\n"
    "  --metric twist       count a pair (u,d) of layer turns, or a revolve, as one move\n"
    "  --keys KEYS          the moves as keys 1 to 5\n"
    "  NOTATION             the moves in the notation: (u,d) for the layers' turns in\n"
    "                       twelfths, u clockwise from above, d clockwise from below,\n"
    "                       and / for a revolve, e.g. (1,0)/(-3,2)/\n"
    "  --json               print one JSON object\n"
    "  --stats              search every position and print the puzzle's figures\n"
    "  --help               print this help\n"
    "\n"
    "Exit status: 0, or 2 for bad input (an unknown option, key or token, a revolve that\n"
    "the position refuses, or a position text that is not a position).\n";

namespace {

struct Options {
    bool shape = false;
    bool colours = false; // every block
    bool fast = false;
    bool programGiven = false;
    bool scramble = false;
    bool havePosition = false;
    std::string position;
    ScrambleRequest request{};
    bool haveSeed = false;
    bool json = false;
    bool stats = false;
    bool help = false;
    bool haveKeys = false;
    SolverMetric metric = SolverMetric::Key;
    std::string keys;
    std::string notation;
    bool haveNotation = false;
};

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
        error = "'" + text + "' is not a number from " + std::to_string(first) + " to " +
                std::to_string(last);
        return false;
    }
    number = static_cast<uint32_t>(value);
    return true;
}

bool ReadOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string word;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--shape") {
            options.shape = true;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--scramble") {
            options.scramble = true;
        } else if (arg == "--position") {
            if (!value(options.position)) {
                return false;
            }
            options.havePosition = true;
        } else if (arg == "--count" || arg == "--seed" || arg == "--min-distance") {
            uint32_t number = 0;
            const uint32_t largest = arg == "--count" ? 10000u : arg == "--seed" ? 0xFFFFFFFFu : 1000u;
            if (!value(word)) {
                return false;
            }
            if (!ReadNumber(word, arg == "--count" ? 1u : 0u, largest, number, error)) {
                error = "option " + arg + ": " + error;
                return false;
            }
            if (arg == "--count") {
                options.request.count = static_cast<int>(number);
            } else if (arg == "--seed") {
                options.request.seed = number;
                options.haveSeed = true;
            } else {
                options.request.minDistance = static_cast<int>(number);
            }
        } else if (arg == "--program") {
            if (!value(word)) {
                return false;
            }
            options.programGiven = true;
            if (word == "vantrel-b") {
                options.colours = true;
            } else if (word != "vantrel") {
                error = "unknown program '" + word + "' (vantrel or vantrel-b)";
                return false;
            }
        } else if (arg == "--metric") {
            if (!value(word)) {
                return false;
            }
            if (word == "key" || word == "twist") {
                options.metric = word == "key" ? SolverMetric::Key : SolverMetric::Twist;
            } else {
                error = "unknown metric '" + word + "' (key or twist)";
                return false;
            }
        } else if (arg == "--keys") {
            if (!value(options.keys)) {
                return false;
            }
            options.haveKeys = true;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            error = "unknown option '" + arg + "'";
            return false;
        } else {
            options.notation += (options.haveNotation ? " " : "") + arg;
            options.haveNotation = true;
        }
    }
    // --fast alone is the four-colour program's fast answer; vantrel's is exact at once.
    options.colours = options.colours || (options.fast && !options.programGiven);
    if (options.haveKeys && options.haveNotation) {
        error = "give the moves either as --keys or in the notation, not both";
        return false;
    }
    if (!options.help && !options.stats && !options.scramble && !options.havePosition &&
        !options.haveKeys && !options.haveNotation) {
        error = "no moves given (--keys KEYS or NOTATION; --help tells more)";
        return false;
    }
    if (options.scramble && (options.shape || options.havePosition || options.haveKeys ||
                             options.haveNotation)) {
        error = "--scramble draws positions of a program: it takes no moves, --position or --shape";
        return false;
    }
    return true;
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
               "]}}\n";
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
}

} // namespace

int RunSolveCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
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
    if (options.stats) {
        PrintStats(options.json, out);
        return 0;
    }
    if (options.scramble) {
        ScrambleRequest request = options.request;
        request.colours = options.colours;
        request.metric = options.metric;
        if (!options.haveSeed) {
            request.seed = static_cast<uint32_t>(std::time(nullptr));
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
        WriteScrambles(request, !options.fast, options.json, out);
        return 0;
    }
    std::vector<MoveToken> tokens;
    SolverPosition position = HomePosition();
    if (options.havePosition && !ReadPositionText(options.position, position, error)) {
        err += "korvex-solve: --position: " + error + "\n";
        return kSolveUsageError;
    }
    const bool read = options.haveKeys ? ReadKeys(options.keys, tokens, error)
                                       : ReadNotation(options.notation, tokens, error);
    if (!read || !PlayTokens(position, tokens, error)) {
        err += "korvex-solve: " + error + "\n";
        return kSolveUsageError;
    }
    if (options.colours && !options.shape) {
        WriteColourAnswer(position, options.metric, options.fast, options.json, out);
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
           (options.metric == SolverMetric::Key ? " keys" : " twists") +
           (target == SolverTarget::Shape ? " (the shape)\n" : " (what vantrel shows)\n");
    out +=
        "solution: " + (answer.notation.empty() ? std::string("(none needed)") : answer.notation) +
        "\n";
    out += "keys:     " + answer.keys + "\n";
    return 0;
}
