/*
 * Logs problems in list order; an empty list logs nothing.
 */
#include "engine/content/ContentError.h"

#include "engine/core/Log.h"

namespace engine {

void LogContentErrors(const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors) Log::Error(e.ToString());
}

}  // namespace engine
