#pragma once
// What the debug panel's engine page reads, once a frame while it is open. The runner
// fills it: ReadEngineCounts gives what the engine itself counts, and the runner adds
// its frame times, allocations, draw batches and memory. A reading left empty is shown
// as not known.

#include <cstddef>
#include <optional>

namespace engine {

struct EngineStats {
    std::optional<double> frameMeanMs;  // frame work, over the last frames
    std::optional<double> frameP99Ms;
    std::optional<double> allocationsPerFrame;  // none: this build does not count them
    std::size_t objects = 0;                    // live scene objects, survivors included
    std::size_t components = 0;
    int bodies = 0;       // physics bodies
    int contacts = 0;     // touching contact pairs
    int drawBatches = 0;  // the game's, in the last frame (the panel's own not counted)
    std::optional<long long> residentKb;
};

// Objects, components, bodies and contacts as they are now.
EngineStats ReadEngineCounts();

}  // namespace engine
