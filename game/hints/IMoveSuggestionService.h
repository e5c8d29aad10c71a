#pragma once
// What a hint asks of a move search: the best few moves, as a task.

#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/hints/MoveSuggestion.h"

namespace Scripts::Puzzle::Analysis {

class IMoveSuggestionService {
  public:
    virtual ~IMoveSuggestionService() = default;
    // At most max(1, maxCount) suggestions, best first.
    virtual engine::Task<std::vector<MoveSuggestion>> BuildSuggestionsAsync(
        int maxCount, engine::CancellationToken cancellation) = 0;
};

}  // namespace Scripts::Puzzle::Analysis
