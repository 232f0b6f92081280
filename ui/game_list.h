// The game list of Import PGN as a tree model: one row a game, its number and five of its tags,
// read by the list view straight from one block of text, sorted by any column from the
// view's headers and filtered by words. A file of 100,000 games is listed without a call or a
// copy per cell.
// Everything here runs on the GUI thread.
#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

constexpr int GAME_LIST_TAGS = 5; // the columns after the number

// The rows as the file gives them, every text already UTF-8.
class GameRows {
  public:
    void add(int number, const std::string_view (&tags)[GAME_LIST_TAGS]);
    int size() const { return static_cast<int>(numbers_.size()); }
    int number(int row) const { return numbers_[static_cast<std::size_t>(row)]; }
    const char* tag(int row, int t) const {
        return text_.data() + starts_[static_cast<std::size_t>(row) * GAME_LIST_TAGS +
                                      static_cast<std::size_t>(t)];
    }
    std::size_t length(int row, int t) const; // in bytes

  private:
    std::vector<char> text_; // each text ended by a NUL
    std::vector<int> numbers_;
    std::vector<std::size_t> starts_; // GAME_LIST_TAGS a row
};

// A list model that owns the rows: column 0 the game's number (int), columns 1 to 5 the tags
// (strings). Sortable by every column, in the order the toolkit's own sorted model gives.
GtkTreeModel* game_list_model_new(GameRows rows);
const GameRows& game_list_model_rows(GtkTreeModel* model);
// Keeps the rows of which each word of `search` (split at blanks, in any case) is in the row's
// players, event, date or result; an empty search keeps them all. The view is told of each row
// that goes or comes back, so its selection and scrolling stay as they can; or, `quietly`, of
// none, for a model that no view shows at the time.
void game_list_model_filter(GtkTreeModel* model, const char* search, bool quietly = false);
// How many rows game_list_model_filter would take away or bring back for `search`.
int game_list_model_changes(GtkTreeModel* model, const char* search);
// Where the game of this number is in the shown list; -1 when the search hides it.
int game_list_model_place_of(GtkTreeModel* model, int number);

} // namespace ui
