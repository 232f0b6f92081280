/*
 * Defines the one shared export_settings object, starting from its struct's defaults.
 */
#include "core/export_settings.h"

ExportSettings export_settings;
