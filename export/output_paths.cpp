/*
 * Defines three global output paths, each empty until something assigns it.
 */
#include "export/save.h"

std::string picture_path;
std::string web_page_path;
std::string diagram_path;
