#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {

template <class Int>
bool ParseNumber(const std::string& text, Int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

const std::vector<std::string> kTools = {"stage"};

}  // namespace

std::string HelpText() {
    return "Usage: deepdrop [options]\n"
           "       deepdrop stage --level N [--text]\n"
           "\n"
           "Deepdrop: a ball falls through a tall stage of coloured blocks; drag blocks to\n"
           "build links under it, break the goal block at the bottom.\n"
           "\n"
           "Options:\n"
           "  --headless        run without a window, on a manual clock\n"
           "  --frames N        run N frames and exit (required with --headless)\n"
           "  --scene NAME      start in the named scene instead of the boot scene\n"
           "  --seed S          seed the random generator (repeatable runs)\n"
           "  --data-dir DIR    keep saved progress in DIR (also DEEPDROP_DATA_DIR)\n"
           "  --help            show this text\n"
           "\n"
           "Tools:\n"
           "  stage --level N   print level N's stage as JSON (--text: as a grid)\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    auto fail = [&](std::string message) {
        result.kind = ParsedCommandLine::Kind::Error;
        result.error = std::move(message);
        return result;
    };
    if (!args.empty()) {
        for (const auto& tool : kTools) {
            if (args[0] == tool) {
                result.kind = ParsedCommandLine::Kind::Tool;
                result.tool = tool;
                result.toolArgs.assign(args.begin() + 1, args.end());
                return result;
            }
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (arg == "--help" || arg == "-h") {
            result.kind = ParsedCommandLine::Kind::Help;
            return result;
        } else if (arg == "--headless") {
            result.run.headless = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, result.run.frames) || result.run.frames < 0)
                return fail("--frames needs a number of frames (0 or more)");
        } else if (arg == "--scene") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--scene needs a scene name");
            result.run.scene = *v;
        } else if (arg == "--seed") {
            const std::string* v = value();
            unsigned seed = 0;
            if (!v || !ParseNumber(*v, seed))
                return fail("--seed needs a non-negative number");
            result.run.seed = seed;
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--data-dir needs a folder");
            result.run.dataDir = *v;
        } else {
            return fail("unknown option: " + arg);
        }
    }
    if (result.run.headless && result.run.frames < 0)
        return fail("--headless needs --frames N");
    return result;
}

}  // namespace app
