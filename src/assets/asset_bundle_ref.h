#pragma once
// AssetBundleRef: one registry entry of VLRAssets, per folder address.

#include "engine/io/bundle.h"

struct AssetBundleRef {
  explicit AssetBundleRef(bool isDownloading) : downloading(isDownloading) {}

  // The bundle once it has arrived; none while downloading or after a failure.
  engine::BundlePtr assetBundle;
  // A download for this address is in progress.
  bool downloading = false;
  // The bundle goes together with the pictures it holds when it is unloaded; always true.
  bool unloadAll = true;
};
