/* The floor of a one-diagram run: a process that only writes a file of the picture's size
 * whole or not at all (a temporary file, fsync, rename), as the renderer does. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static unsigned char bytes[45054];
    char temporary[4096];
    int fd;
    if (argc != 2 || strlen(argv[1]) + 8 > sizeof temporary) return 2;
    memset(bytes, 0xff, sizeof bytes);
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", argv[1]);
    fd = mkstemp(temporary);
    if (fd < 0) return 1;
    if (write(fd, bytes, sizeof bytes) != (ssize_t)sizeof bytes || fsync(fd) != 0 ||
        close(fd) != 0 || rename(temporary, argv[1]) != 0) {
        unlink(temporary);
        return 1;
    }
    return 0;
}
