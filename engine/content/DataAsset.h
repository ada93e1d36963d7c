#pragma once
// Base of data assets: shared objects authored in content/assets/ and loaded by identifier (the file's
// path under content/assets/ without ".json"). The AssetStore owns each one for the whole run, so
// their run-time state is seen by every scene; objects that subscribe to their events must unsubscribe.
#include <string>

namespace engine {

class DataAsset {
public:
    virtual ~DataAsset() = default;
    DataAsset() = default;
    DataAsset(const DataAsset&) = delete;
    DataAsset& operator=(const DataAsset&) = delete;

    /// The identifier the asset was loaded under ("Settings", "wallets/Money").
    const std::string& AssetId() const { return _assetId; }
    /// Called once after the authored fields are read.
    virtual void OnLoaded() {}

private:
    friend class AssetStore;
    std::string _assetId;
};

}  // namespace engine
