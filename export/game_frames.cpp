/*
 * Builds the pictures and captions of a game's GIF. game_gif_of replays the asked plies,
 * game_animation turns each step into a frame through step_diagram, and game_gif_bytes encodes the
 * result. The names and scores come from the game's tags and result, not from the steps, so they
 * don't depend on the plies chosen.
 */
#include "export/game_frames.h"

#include "files/diagram_position.h"

Diagram step_diagram(const GameStep& step, const GameLook& look) {
    Diagram d;
    d.flipped = look.flipped ? 1 : 0;
    d.theme_index = look.theme_index;
    d.show_coordinates = look.show_coordinates ? 1 : 0;
    const Side shown = look.side >= 0 ? static_cast<Side>(look.side) : step.position.side;
    // Must come before the loop below, which asks the diagram which squares already have a colour:
    // if a comment marked e2 in the move e2-e4, only e4 is added.
    put_position_on_diagram(d, step.position, shown, step.arrows, step.squares);
    // The last move's two squares, unless a comment marks them itself.
    for (int square : {step.from, step.to})
        if (square != NO_SQUARE && highlight_at(d, square) == MarkColour::DEFAULT)
            d.highlights.push_back({square, LAST_MOVE_COLOUR});
    return d;
}

std::string white_score(const PgnGame& game) {
    // The match is exact, so "*" or any other text gives an empty score.
    return game.result == "1-0"       ? "1"
           : game.result == "0-1"     ? "0"
           : game.result == "1/2-1/2" ? "\u00bd"
                                      : "";
}
std::string black_score(const PgnGame& game) {
    return game.result == "1-0"       ? "0"
           : game.result == "0-1"     ? "1"
           : game.result == "1/2-1/2" ? "\u00bd"
                                      : "";
}

std::string player_line(const PgnGame& game, bool white) {
    const std::string name = white ? white_player(game) : black_player(game);
    const std::string elo = game.tag(white ? "WhiteElo" : "BlackElo");
    // Only plain digits count: "2851" is shown, "2700?" or "-" leaves the name alone. The empty
    // test is needed because an empty string also gives npos, which would print "()".
    const bool rated = !elo.empty() && elo.find_first_not_of("0123456789") == std::string::npos;
    return rated ? name + " (" + elo + ")" : name;
}

GameAnimation game_animation(const PgnGame& game, const std::vector<GameStep>& steps,
                             const GameLook& look, bool bars) {
    GameAnimation a;
    a.frames.reserve(steps.size());
    for (const GameStep& step : steps) a.frames.push_back(step_diagram(step, look));
    // The bars' texts are filled in below even when this is false.
    a.bars = bars;
    const GifBar white{player_line(game, true), white_score(game)};
    const GifBar black{player_line(game, false), black_score(game)};
    // White's side is the bottom unless the board is seen from Black's.
    a.top = look.flipped ? white : black;
    a.bottom = look.flipped ? black : white;
    return a;
}

std::string game_gif_of(const PgnGame& game, int first, int last, const GameLook& look, bool bars,
                        const GifSettings& settings) {
    return game_gif_bytes(game_animation(game, replay_game(game, first, last), look, bars),
                          settings);
}
