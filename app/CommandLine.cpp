/*
 * Turns the program's words into a run description, a request for help, a tool call or an error. A
 * tool name in first place takes the remaining words unparsed; otherwise one pass over the words
 * fills the run options, and the checks between options follow when that pass is done. Parsing
 * starts nothing and prints nothing: the result's kind tells the caller which fields to read. The
 * help text and the message for an unknown scene are also built here as plain strings.
 */
#include "app/CommandLine.h"

#include "app/ArgumentParsing.h"
#include "engine/scene/SceneManager.h"
#include "game/localisation/LanguageTable.h"

namespace app {

namespace {

// Compared with the first word only: in "--debug play" the word "play" is no tool and ends as an
// unknown option.
const std::vector<std::string> kTools = {"stage", "play", "balance"};
constexpr int kMaxSide = 8192;

// "720x1280" -> 720, 1280; both from 1 to kMaxSide.
bool ParseSize(const std::string& text, int& width, int& height) {
    // The first x splits the text: in "720x1280" it stands at index 3, so the parts are "720" and
    // "1280".
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    // The range is tested only once both numbers have parsed. The outputs may already be written
    // when this returns false, so a caller must not use them after a failure.
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

}  // namespace

std::string HelpText() {
    // Adjacent literals join into one string, so a line breaks only where \n is written. The
    // language codes and the 720x1280 defaults are spelled out by hand and must be changed here
    // when the code's own values change.
    return "Usage: deepdrop [options]\n"
           "       deepdrop stage --level N [--text]\n"
           "       deepdrop play [--level N] [--levels K] [--json] [--player bot|monkey] ...\n"
           "       deepdrop balance [--levels A-B] [--players bot,monkey,idle] ...\n"
           "\n"
           "Deepdrop: a ball falls through a tall stage of coloured blocks; drag blocks to\n"
           "build links under it, break the goal block at the bottom.\n"
           "\n"
           "Options:\n"
           "With no options the game opens its window at the boot scene.\n"
           "  --headless        run without a window, on a manual clock\n"
           "  --frames N        run N frames and exit (required with --headless)\n"
           "  --windowed WxH    window: open at W x H points (default: remembered, or\n"
           "                    720x1280 fitted to the screen)\n"
           "  --fullscreen      window: start full screen (F11 or Alt+Enter toggle)\n"
           "  --no-sound        window: play no sound, open no sound device\n"
           "  --report-state    window: print the game's state as one JSON line per report\n"
           "  --debug           the debug tools: the frame rate in the corner and the debug\n"
           "                    options panel (F1 or ` toggle it; headless: shown)\n"
           "  --scene NAME      start in the named scene instead of the boot scene\n"
           "  --seed S          seed the random generator (repeatable runs)\n"
           "  --language CODE   show the interface in this language for this run, without\n"
           "                    storing it: ja, en, zh-CN, zh-TW, es, de, fr, pt-BR, ru,\n"
           "                    ko, it, id, ar, hi\n"
           "  --data-dir DIR    keep saved progress in DIR (also DEEPDROP_DATA_DIR)\n"
           "  --screenshot PATH.png\n"
           "                    write the last frame as a PNG (needs --frames N)\n"
           "  --screenshot-every K DIR\n"
           "                    headless: write every K-th frame into DIR\n"
           "  --size WxH        headless: the picture's size in pixels (720x1280)\n"
           "  --help            show this text\n"
           "\n"
           "Tools:\n"
           "  stage --level N   print level N's stage as JSON (--text: as a grid)\n"
           "  play              play levels headless with a bot and report them\n"
           "                    (deepdrop play --help for its options)\n"
           "  balance           play a range of levels with several players and seeds, and\n"
           "                    report the level design's bands (deepdrop balance --help)\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    // Marks the shared result as an error and returns a copy of it. Options read before the
    // failure stay in its run field, so callers must look at kind first.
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
                // The tool's words are passed on unchecked, even "--help", so each tool can have
                // its own options. With the name alone this list is empty.
                result.toolArgs.assign(args.begin() + 1, args.end());
                return result;
            }
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it again
        // as an option. Gives null when the option is the last word. The word is taken whatever it
        // looks like: "--scene --debug" names a scene "--debug".
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (arg == "--help" || arg == "-h") {
            // Ends the parse at once: later words are not checked, but a mistake before --help has
            // already returned an error.
            result.kind = ParsedCommandLine::Kind::Help;
            return result;
        } else if (arg == "--headless") {
            result.run.headless = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            // Negative counts are refused, so -1 in the result can only mean that the option was
            // not given. The checks after the loop depend on that.
            if (!v || !ParseNumber(*v, result.run.frames) || result.run.frames < 0)
                return fail("--frames needs a number of frames (0 or more)");
        } else if (arg == "--scene") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--scene needs a scene name");
            result.run.scene = *v;
        } else if (arg == "--seed") {
            const std::string* v = value();
            // Parsed into a local first, so the optional is filled only by a good number and a
            // given seed of 0 differs from no seed.
            unsigned seed = 0;
            if (!v || !ParseNumber(*v, seed))
                return fail("--seed needs a non-negative number");
            result.run.seed = seed;
        } else if (arg == "--language") {
            const std::string* v = value();
            // A missing word and an unknown code both end as nullopt and share one message, which
            // lists the accepted codes.
            const auto language = v ? Scripts::Localization::LanguageFromCode(*v) : std::nullopt;
            if (!language)
                return fail("--language needs one of " +
                            std::string(Scripts::Localization::LanguageCodeList()));
            result.run.language = language;
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--data-dir needs a folder");
            result.run.dataDir = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--screenshot needs a file name (shot.png)");
            result.run.screenshot = *v;
        } else if (arg == "--screenshot-every") {
            const std::string* k = value();
            if (!k || !ParseNumber(*k, result.run.screenshotEvery) ||
                result.run.screenshotEvery < 1)
                return fail("--screenshot-every needs a number of frames (1 or more) and a folder");
            // The second call takes the word after the number: for "--screenshot-every 10 shots" i
            // moves on by two, and "shots" becomes the folder. The calls must stay in this order.
            const std::string* dir = value();
            if (!dir || dir->empty())
                return fail("--screenshot-every needs a folder after the number of frames");
            result.run.screenshotDir = *dir;
        } else if (arg == "--size") {
            const std::string* v = value();
            if (!v || !ParseSize(*v, result.run.width, result.run.height))
                return fail("--size needs WIDTHxHEIGHT, each from 1 to " +
                            std::to_string(kMaxSide) + " pixels (720x1280)");
        } else if (arg == "--windowed") {
            const std::string* v = value();
            // Locals keep windowSize empty unless both sides are valid; an empty value means the
            // remembered or fitted size.
            int w = 0;
            int h = 0;
            if (!v || !ParseSize(*v, w, h))
                return fail("--windowed needs WIDTHxHEIGHT, each from 1 to " +
                            std::to_string(kMaxSide) + " points (720x1280)");
            result.run.windowSize = std::pair{w, h};
        } else if (arg == "--fullscreen") {
            result.run.fullscreen = true;
        } else if (arg == "--no-sound") {
            result.run.sound = false;
        } else if (arg == "--report-state") {
            result.run.reportState = true;
        } else if (arg == "--debug") {
            result.run.debug = true;
        } else {
            return fail("unknown option: " + arg);
        }
    }
    // Rules between options wait until the loop is over, because the options may come in any
    // order. Headless has no window to close, so it needs a frame count; 0 passes here.
    if (result.run.headless && result.run.frames < 0)
        return fail("--headless needs --frames N");
    // screenshotEvery is 0 unless the option was given, and a given value is at least 1.
    if (result.run.screenshotEvery > 0 && !result.run.headless)
        return fail("--screenshot-every needs --headless");
    if (result.run.headless &&
        (result.run.windowSize || result.run.fullscreen || result.run.reportState))
        return fail(
            "--windowed, --fullscreen and --report-state need the window (leave out "
            "--headless)");
    // Catches both a missing count (-1) and an explicit 0: either way there is no last frame to
    // write.
    if (result.run.screenshot && result.run.frames < 1)
        return fail("--screenshot needs --frames 1 or more (there is no frame to save)");
    return result;
}

std::string UnknownSceneMessage(const std::string& name) {
    std::string text = "no scene named \"" + name + "\"; the scenes are ";
    // The first name opens with a quote alone and later ones with a comma before it, giving "A",
    // "B", "C" in the registry's order.
    for (int i = 0; i < engine::SceneRegistry::Count(); ++i)
        text += (i ? ", \"" : "\"") + engine::SceneRegistry::NameAt(i) + "\"";
    return text;
}

}  // namespace app
