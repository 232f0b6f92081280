/* The floor of finding a game in a PGN file: reads the file with fread and counts the game
   starts ("[" after a line end) with memchr, as bench/pgn_bench.cpp's BM_MemchrGameStarts does.
   whole_run_game_starts FILE prints the count. */
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    static char buffer[1 << 16];
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        perror(argv[1]);
        return 1;
    }
    long starts = 0;
    int line_end = 1;
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        const char* at = buffer;
        const char* end = buffer + n;
        if (line_end && *at == '[') ++starts;
        const char* hit;
        while ((hit = memchr(at, '\n', (size_t)(end - at))) != NULL) {
            at = hit + 1;
            if (at + 1 < end && at[0] == '[' && at[1] == 'E') ++starts;
        }
        line_end = end[-1] == '\n';
    }
    fclose(f);
    printf("%ld\n", starts);
    return 0;
}
