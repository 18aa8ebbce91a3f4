// The office window's output root, remembered per user and edition in the
// same settings file as the single export's paths (the edition's
// "<program>.env" in the accounting system's settings folder), on the line
// of the key "<user id>/office:", which no data set's key ("<user id>/<n>/<n>:")
// can be. As for the single export, a failure is not shown: no root is
// proposed next time.
#pragma once

#include <string>

// Fills path (GK_PATH_SIZE bytes, zero-filled by the caller); 1 when a root
// is remembered.
int LoadRememberedOfficeRoot(const char* settingsName, const char* userId, char* path);
// Stores the root; 1 when the settings file was replaced.
int SaveRememberedOfficeRoot(const char* settingsName, const char* userId, const char* path);

// The key of the root's line.
std::string MakeRememberedOfficeRootKey(const char* userId);
