/* The floor of a batch: a process that writes N files of the picture's size into a folder as the
 * batch does (each into a new temporary file, then all renamed to their names), with nothing
 * drawn.   whole_run_batch_floor FOLDER N [BYTES]   (BYTES: 45,054 by default) */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static unsigned char bytes[1 << 20];
    char temporary[4096], name[4096];
    size_t size = 45054;
    long n, i;
    if (argc < 3 || argc > 4 || strlen(argv[1]) + 32 > sizeof temporary) return 2;
    n = strtol(argv[2], NULL, 10);
    if (argc == 4) size = (size_t)strtoul(argv[3], NULL, 10);
    if (n <= 0 || size > sizeof bytes) return 2;
    for (i = 0; i < n; ++i) {
        int fd;
        /* Each file's bytes are made anew, as each picture is. */
        memset(bytes, (int)(i & 0xff), size);
        snprintf(temporary, sizeof temporary, "%s/.floor-%06ld", argv[1], i);
        fd = open(temporary, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return 1;
        if (write(fd, bytes, size) != (ssize_t)size || close(fd) != 0) return 1;
    }
    for (i = 0; i < n; ++i) {
        snprintf(temporary, sizeof temporary, "%s/.floor-%06ld", argv[1], i);
        snprintf(name, sizeof name, "%s/%04ld.bmp", argv[1], i + 1);
        if (rename(temporary, name) != 0) return 1;
    }
    return 0;
}
