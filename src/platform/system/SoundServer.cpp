/*
 * Keeps a connection to the sound server on a thread of its own and stores what it learns in two
 * atomic flags, which the public methods read without waiting. Once connected, it subscribes to
 * changes and asks for the default output's name, then for that output's properties, and asks
 * again at each change. When the connection fails or ends, a timer drops the context and makes a
 * new one.
 */
#include "platform/system/SoundServer.h"

#include <atomic>
#include <cstdint>

#include <pulse/pulseaudio.h>

#include "platform/core/Console.h"

namespace platform {
namespace {

/// Lets an operation run on without us; one that could not start is none.
void Forget(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

/// Everything below runs on the server's own thread, which the main loop starts, except where said.
struct SoundServer::Connection {
    // In microseconds: 5 × 1,000,000.
    static constexpr pa_usec_t RetryDelay = 5 * PA_USEC_PER_SEC;

    std::string address;
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    pa_context* context = nullptr;
    // Written on the loop's thread and read from others, hence atomic.
    std::atomic<bool> isConnected = false;
    std::atomic<bool> isBluetooth = false;

    explicit Connection(std::string address) : address(std::move(address)) {
        // Without a loop there is no thread and no context, and both flags stay false. The
        // destructor makes the same check.
        if (loop == nullptr) return;
        pa_threaded_mainloop_set_name(loop, "sound server");
        pa_threaded_mainloop_lock(loop);
        Connect();
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_start(loop);
    }

    ~Connection() {
        if (loop == nullptr) return;
        // Stopping waits for the loop's thread to end, so no callback can run during the steps
        // below and they need no lock. It must not be called with the loop's lock held.
        pa_threaded_mainloop_stop(loop);
        Disconnect();
        pa_threaded_mainloop_free(loop);
    }

    pa_mainloop_api* Api() const { return pa_threaded_mainloop_get_api(loop); }

    void Connect() {
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Zorvix");
        context = pa_context_new_with_proplist(Api(), "Zorvix", properties);
        pa_proplist_free(properties);
        // Both callbacks are in place before connecting, so that no change of state is missed.
        pa_context_set_state_callback(context, OnState, this);
        pa_context_set_subscribe_callback(context, OnChange, this);
        // Starting a server of our own would only find the same devices again, and would outlive us.
        pa_context_connect(context, address.empty() ? nullptr : address.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr);
    }

    void Disconnect() {
        if (context == nullptr) return;
        // The callbacks go first: disconnecting can itself change the state to terminated, and
        // `OnState` would then plan another retry, even for an object that is being destroyed.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    static void OnState(pa_context* context, void* user) {
        auto* self = static_cast<Connection*>(user);
        switch (pa_context_get_state(context)) {
            case PA_CONTEXT_READY: {
                self->isConnected = true;
                const auto mask =
                    static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK);
                // A subscription tells only of later changes, so `Refresh` asks for the present
                // state as well.
                Forget(pa_context_subscribe(context, mask, nullptr, nullptr));
                self->Refresh();
                break;
            }
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                // The exchange gives the old value, so the message comes once for a lost
                // connection and not after each failed retry.
                if (self->isConnected.exchange(false)) console::Info("The sound server has gone");
                self->isBluetooth = false;
                // The context is not replaced here, inside its own callback; the timer does that
                // from the loop.
                self->RetryLater();
                break;
            default: break;
        }
    }

    void RetryLater() {
        // The timer takes a point in time, not a delay: now plus five seconds. One still waiting
        // at destruction is freed with the loop.
        timeval due{};
        pa_timeval_add(pa_gettimeofday(&due), RetryDelay);
        Api()->time_new(Api(), &due, Retry, this);
    }

    static void Retry(pa_mainloop_api* api, pa_time_event* event, const timeval* /*due*/, void* user) {
        // A time event lives until it is freed, and each retry makes its own.
        api->time_free(event);
        auto* self = static_cast<Connection*>(user);
        self->Disconnect();
        self->Connect();
    }

    static void OnChange(pa_context* /*context*/, pa_subscription_event_type_t /*event*/, std::uint32_t /*index*/,
                         void* user) {
        static_cast<Connection*>(user)->Refresh();  // A new default output, or the current one changed.
    }

    // The answers come later, through `OnServer` and then `OnSink`; until then `isBluetooth` keeps
    // its earlier value.
    void Refresh() { Forget(pa_context_get_server_info(context, OnServer, this)); }

    static void OnServer(pa_context* context, const pa_server_info* server, void* user) {
        auto* self = static_cast<Connection*>(user);
        // No answer or no default output counts as not Bluetooth, so that an old true does not
        // linger.
        if (server == nullptr || server->default_sink_name == nullptr) {
            self->isBluetooth = false;
            return;
        }
        Forget(pa_context_get_sink_info_by_name(context, server->default_sink_name, OnSink, self));
    }

    // PulseAudio calls this once for the output with `isLast` 0, then once more with a positive
    // value and no output to mark the end. A negative value means that the request failed.
    static void OnSink(pa_context* /*context*/, const pa_sink_info* sink, int isLast, void* user) {
        if (isLast < 0) static_cast<Connection*>(user)->isBluetooth = false;  // The default output is not there.
        if (isLast != 0 || sink == nullptr) return;
        const auto property = [&](const char* key) {
            const char* value = pa_proplist_gets(sink->proplist, key);
            // A property that is not set comes as null, from which a string_view must not be
            // built.
            return std::string_view(value == nullptr ? "" : value);
        };
        const bool isBluetooth = IsBluetoothOutput(sink->name, property(PA_PROP_DEVICE_BUS), property("device.api"));
        static_cast<Connection*>(user)->isBluetooth = isBluetooth;
    }
};

SoundServer::SoundServer(const std::string& address) : _connection(std::make_unique<Connection>(address)) {}

// Defined here because destroying the `unique_ptr` needs the complete `Connection`.
SoundServer::~SoundServer() = default;

bool SoundServer::IsConnected() const {
    return _connection->isConnected;
}

bool SoundServer::IsDefaultOutputBluetooth() const {
    return _connection->isBluetooth;
}

bool SoundServer::IsBluetoothOutput(std::string_view name, std::string_view bus, std::string_view api) {
    // One sign is enough. An output "alsa_output.pci" with bus "pci" and API "alsa" has none, so
    // it gives false.
    return bus == "bluetooth" || api == "bluez5" || name.starts_with("bluez_");
}

}  // namespace platform
