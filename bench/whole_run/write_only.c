/* The floor of a one-diagram run: a process that only writes a file of the picture's size
 * whole or not at all (a temporary file, fsync, rename, fsync of the folder), as the renderer
 * does.   whole_run_write_only PATH [BYTES]   (BYTES: 45,054 by default, the picture without
 * coordinates; 49,982 with them) */
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static unsigned char bytes[1 << 20];
    char temporary[4096], folder[4096];
    size_t size = 45054;
    int fd;
    if (argc < 2 || argc > 3 || strlen(argv[1]) + 8 > sizeof temporary) return 2;
    if (argc == 3) size = (size_t)strtoul(argv[2], NULL, 10);
    if (size > sizeof bytes) return 2;
    memset(bytes, 0xff, size);
    snprintf(temporary, sizeof temporary, "%s.XXXXXX", argv[1]);
    fd = mkstemp(temporary);
    if (fd < 0) return 1;
    if (write(fd, bytes, size) != (ssize_t)size || fsync(fd) != 0 || close(fd) != 0 ||
        rename(temporary, argv[1]) != 0) {
        unlink(temporary);
        return 1;
    }
    strcpy(folder, argv[1]);
    fd = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) return 1;
    close(fd);
    return 0;
}
