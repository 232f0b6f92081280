#include "export/picture/picture.h"

#include "core/window_link.h"
#include "export/save.h"

// Stand-in until the composer exists: says plainly that no picture is written.
void write_picture(int show_coordinates) {
    (void)show_coordinates;
    show_attention("ERROR: The BMP picture is not available yet; " + picture_path + " not written\n");
}
