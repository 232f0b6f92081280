// A web page that shows whole games: the board as inline SVG with each piece defined once, the
// move list with comments, NAGs and variations, buttons and keys to step through the main line,
// and a link to any position (#ply=N, #game=G&ply=N). One self-contained file: it loads nothing
// from anywhere. Without JavaScript it shows each game's final position and its moves.
#pragma once

#include "export/game_frames.h"
#include "files/pgn.h"

#include <string>
#include <vector>

// A page with more games would be too large to be of use in a browser.
constexpr int MAX_VIEWER_GAMES = 5000;

class GameViewer {
  public:
    explicit GameViewer(const GameLook& look) : look_(look) {}
    // Adds a game read with its movetext kept; false when the page holds MAX_VIEWER_GAMES.
    bool add(const PgnGame& game);
    int games() const { return static_cast<int>(sections_.size()); }
    // The whole page.
    std::string page() const;

  private:
    GameLook look_;
    std::vector<std::string> sections_, data_, entries_;
    std::string title_;
};

// The symbol of a NAG ("$14" or a suffix such as "!?"), with what it says for a reader; empty
// when it has none.
struct NagSymbol {
    const char* symbol;
    const char* meaning;
};
NagSymbol nag_symbol(const std::string& nag);

// The text of a position for a reader who does not see the board: the pieces of each side and
// the side to move.
std::string position_description(const chess::Position& position);
