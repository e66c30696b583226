#pragma once

#include <QString>

// Locations the build hands to every test through its environment.
namespace TestPaths {
QString sourceDir();      // tests/ in the source tree
QString binDir();         // build/bin
QString libDir();         // build/lib
QString realTdjson();     // the pinned libtdjson.so
QString tdlibTypes();     // tdlib-types.d.ts of the pinned TDLib
QString screenshotDir();  // build/screenshots, created on first use
} // namespace TestPaths
