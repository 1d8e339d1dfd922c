// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PulseClient.h"

#include <pulse/proplist.h>

namespace speech::pulse {

pa_context *connectContext(pa_threaded_mainloop *loop, pa_context_notify_cb_t stateChanged, void *userdata)
{
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "米拉多卡");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    pa_context *context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "米拉多卡", properties);
    pa_proplist_free(properties);
    if (!context)
        return nullptr;
    pa_context_set_state_callback(context, stateChanged, userdata);
    // The desktop runs a server, or there is none to hear or play with.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_unref(context);
        return nullptr;
    }
    return context;
}

} // namespace speech::pulse
