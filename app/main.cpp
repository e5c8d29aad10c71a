#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/AllocationCount.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"

// Leaks the system's libraries make while the window is open (D-Bus, Mesa's GL) are
// theirs, reported when the sanitised build exits; ours are still reported. Mesa's
// allocations through the sanitiser's runtime come with stacks cut short inside it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\nleak:libGL.so\nleak:libEGL_mesa.so\n"
           "leak:_dri.so\nleak:libLLVM\nleak:libX11.so\nleak:libubsan.so\n";
}
#endif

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
    if (!parsed.run.headless)
        return app::RunDesktop(parsed.run);
    return app::RunHeadless(parsed.run);
}

}  // namespace

int main(int argc, char** argv) {
#if !defined(__SANITIZE_ADDRESS__)
    app::SetAllocationCounter(&app::CountedAllocations);
#endif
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
