#pragma once

#include <QString>

// Where the application keeps its own files.
namespace AppPaths {
// The application-support folder (XDG data location on Linux), created on first use.
// KELM_DATA_DIR overrides it, so tests and demos never touch a user's real data.
QString supportDir();
} // namespace AppPaths
