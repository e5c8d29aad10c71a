#pragma once
// The levels screen: the levels reached so far in a grid that scrolls and snaps to whole
// rows (ScrollGridViewController). A completed level shows a tick and can be played again;
// the level being played now is marked. Choosing a cell publishes its level (0-based);
// the scene builder decides what that does (replay it, or just go back to the game).
//
// Open fills the grid afresh from the stored level, at most kMaxCells cells (the latest
// levels reached: a player at level 2 000 000 000 sees the hundred before it), and
// scrolls so that the current level's row is in view. The screen is opened from the
// options panel, over the paused game.
//
// Main thread only.

#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ScrollGridViewController.h"

namespace Scripts::UI {

class LevelSelectScreen : public engine::Component {
  public:
    static constexpr int kMaxCells = 100;

    // --- scene settings ---
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::GridLayoutGroup> grid;  // on the scroll area's content
    engine::Ref<ScrollGridViewController> snapper;
    engine::Ref<engine::Button> closeButton;

    // Fills the grid and shows the screen.
    void Open();
    void Close();
    bool IsOpen() const;

    // The level (0-based) of the cell chosen.
    engine::Observable<int> OnLevelChosen() const { return _chosen.AsObservable(); }

    // --- what is listed ---
    int FirstListedLevel() const { return _first; }
    int ListedCount() const { return static_cast<int>(_cells.size()); }
    int CurrentLevel() const { return _current; }
    // The cell of a listed level, or none.
    engine::Button* CellOf(int level) const;
    // The levels a stored level of `current` lists: [first, current].
    static int FirstLevelListed(int current);

  protected:
    void Start() override;

  private:
    void Fill();
    engine::Button& MakeCell(engine::RectTransform& content, int level);
    void ScrollTo(int level);

    std::vector<engine::Ref<engine::Button>> _cells;
    engine::Subject<int> _chosen;
    int _first = 0;
    int _current = 0;
};

}  // namespace Scripts::UI
