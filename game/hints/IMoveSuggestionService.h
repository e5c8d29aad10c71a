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
    // Puts at most max(1, maxCount) suggestions, best first, into `answers` (emptied
    // first): the caller keeps the list from search to search, so a search asked after
    // every re-link reuses its room. `answers` must outlive the task; a search that is
    // cancelled leaves it alone from then on.
    virtual engine::Task<> BuildSuggestionsAsync(int maxCount, std::vector<MoveSuggestion>& answers,
                                                 engine::CancellationToken cancellation) = 0;
};

}  // namespace Scripts::Puzzle::Analysis
