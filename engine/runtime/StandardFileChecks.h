#pragma once
// The checks of content files that the modules above content know how to make (see FileChecks): every
// sound a field names must decode as a WAV the mixer plays. InstallRuntime installs them, and
// check-content runs them.
#include "engine/content/AssetStore.h"

namespace engine {

FileChecks StandardFileChecks();

}  // namespace engine
