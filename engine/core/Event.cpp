/*
 * Backs the Event template with a debug note for mid-broadcast changes and handle ids counted from
 * 1, since 0 means none.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"

namespace engine::detail {

void ReportEventChangeDuringBroadcast() {
    Log::Debug("Event: handler list changed during a broadcast; the change applies from the next broadcast");
}

uint64_t NextEventHandleId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace engine::detail
