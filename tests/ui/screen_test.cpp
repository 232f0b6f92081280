#include "tests/ui/gui_support.h"
