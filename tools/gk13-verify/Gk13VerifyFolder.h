// Whether the folder of a checked file holds one export: an export that was
// killed between its moves leaves earlier and new files side by side until the
// next export into the folder finishes or undoes it, and the files read as if
// whole. Each earlier file aside, and an export writing there now, is a
// finding of kind GK13_P_FOLDER on the file as a whole. Nothing is written.
#pragma once

#include <string>

class ClGk13Report;

void Gk13CheckFolder(const std::string& file, ClGk13Report& report);
