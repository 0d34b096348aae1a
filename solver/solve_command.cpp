// solve_command.cpp -- options, the position's description, the answer, and the figures
#include "solver/solve_command.h"

#include <cstdio>

#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solver.h"

const char* const kSolveHelp =
    "Usage: korvex-solve [--program vantrel|vantrel-b] [--shape] [--metric key|twist]\n"
    "                    [--json] (--keys KEYS | NOTATION)\n"
    "       korvex-solve --stats [--json]\n"
    "\n"
    "Plays the moves from the start position and prints the position's layers, its\n"
    "distance to home and an optimal solution, in the notation and as keys.\n"
    "\n"
    "  --program vantrel    solve what the one-colour program shows: the shape and each\n"
    "                       block's set (the default)\n"
    "  --program vantrel-b  solve the shape, as the four-colour program needs\n"
    "  --shape              solve the shape whichever the program\n"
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
    "Exit status: 0, or 2 for bad input (an unknown option, key or token, or a revolve\n"
    "that the position refuses).\n";

namespace {

struct Options {
    bool shape = false;
    bool json = false;
    bool stats = false;
    bool help = false;
    bool haveKeys = false;
    SolverMetric metric = SolverMetric::Key;
    std::string keys;
    std::string notation;
    bool haveNotation = false;
};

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
        } else if (arg == "--program") {
            if (!value(word)) {
                return false;
            }
            if (word == "vantrel-b") {
                options.shape = true;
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
    if (!options.help && !options.stats && options.haveKeys == options.haveNotation) {
        error = options.haveKeys ? "give the moves either as --keys or in the notation, not both"
                                 : "no moves given (--keys KEYS or NOTATION; --help tells more)";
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
    std::vector<MoveToken> tokens;
    const bool read = options.haveKeys ? ReadKeys(options.keys, tokens, error)
                                       : ReadNotation(options.notation, tokens, error);
    SolverPosition position = HomePosition();
    if (!read || !PlayTokens(position, tokens, error)) {
        err += "korvex-solve: " + error + "\n";
        return kSolveUsageError;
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
