#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace {

int Run(const std::vector<std::string>& args) {
    app::ParsedCommandLine parsed = app::ParseCommandLine(args);
    switch (parsed.kind) {
        case app::ParsedCommandLine::Kind::Help:
            std::cout << app::HelpText();
            return 0;
        case app::ParsedCommandLine::Kind::Error:
            std::cerr << "deepdrop: " << parsed.error << "\n\n" << app::HelpText();
            return 2;
        case app::ParsedCommandLine::Kind::Tool:
            return app::RunTool(parsed.tool, parsed.toolArgs);
        case app::ParsedCommandLine::Kind::Run:
            break;
    }
    if (!parsed.run.headless) {
        std::cerr << "deepdrop: this build has no window yet; run with --headless --frames N\n";
        return 2;
    }
    return app::RunHeadless(parsed.run);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever escapes a tool or the run ends in a message and an exit code, not an abort.
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "deepdrop: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "deepdrop: an unknown failure\n";
    }
    return 1;
}
