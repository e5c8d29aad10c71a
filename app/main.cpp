#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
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
