#pragma once
// BundleBuilder: packs a folder of PNG pictures into an asset bundle (the format engine::Bundle
// reads), and lists a folder of bundles in index.json.
//
// The input folder may hold a manifest.json in the built-in pictures' form:
//   { "pictures": [ { "name": "b_curl", "file": "b_curl.png", "pivot": [0.5, 0.5],
//                     "pixelsPerUnit": 100, "border": [0, 0, 0, 0] } ] }
// It then says which pictures go in, in which order and with which settings (a PNG it does
// not list is left out with a note). Without one, every *.png goes in by file name, named
// after the file without ".png", with the default settings. Each picture's size is read
// from the picture itself.
//
// The same input always gives the same bytes, so an unchanged bundle is never rewritten.

#include "engine/base/result.h"

#include <cstddef>
#include <string>
#include <vector>

struct BundleBuildOptions {
  std::string inputDir;
  std::string outputFile;
  // Default: inputDir + "/manifest.json" when it exists.
  std::string manifestFile;
  // When set, a fingerprint of the input (names, sizes, modification times) is kept here
  // and an unchanged input with its bundle in place is not packed again.
  std::string stampFile;
  // A missing input folder packs an empty bundle instead of failing.
  bool missingIsEmpty = false;
};

struct BundleBuildReport {
  std::size_t pictures = 0;
  bool upToDate = false;  // skipped: the stamp matched
  bool written = false;   // the output file changed
  std::vector<std::string> notes;
};

class BundleBuilder {
 public:
  static engine::Result<BundleBuildReport> build(const BundleBuildOptions& options);
  // Writes dir/index.json: { "format": 1, "bundles": [ { "name": ..., "bytes": ... } ] } for
  // the named bundle files of dir, in the order given; only rewritten when it changes.
  static engine::Status writeIndex(const std::string& dir, const std::vector<std::string>& names);
};
