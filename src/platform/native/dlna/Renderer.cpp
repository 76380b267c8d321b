// The renderer half of the DLNA library: a UPnP media renderer on the process's one stack. It answers the query
// actions itself, from the status that the app hands it, and passes every control action to the app's listener as
// one JSON text.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <upnp/upnp.h>
#include <upnp/upnptools.h>

#include "platform/native/dlna/Dorvane.h"
#include "platform/native/dlna/RendererStatus.h"
#include "platform/native/dlna/RendererWire.h"
#include "platform/native/dlna/UpnpFront.h"
#include "platform/native/dlna/UpnpStack.h"
#include "platform/native/log/Slog.h"
#include "platform/net/PeerAddress.h"

namespace platform::dlna {
namespace {

const slog::Logger Log("Dorvane");

// How long a control point may count on one announcement; libupnp sends it again by itself before
// the time runs out.
constexpr int AdvertisementSeconds = 1800;
// The codes that Fail puts into an answer: an action no service here offers, an action that the
// listener refused or that had no listener, and a cast address that is turned down.
constexpr int InvalidAction = 401;
constexpr int ActionFailed = 501;
constexpr int ResourceNotFound = 716;

/// One IXML document, freed with it.
struct Document {
    // Null until a loader fills it in, so an unsuccessful load leaves the destructor nothing to
    // free. Copying is deleted because two holders would free the same tree twice.
    IXML_Document* document = nullptr;
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() {
        if (document != nullptr) ixmlDocument_free(document);
    }
};

std::string Text(const DOMString text) {
    // IXML gives null for a node without a value, and a std::string must not be built from null.
    return text != nullptr ? text : "";
}

/// The text of an element: its text children, joined.
std::string TextOf(IXML_Node* element) {
    std::string text;
    for (IXML_Node* child = ixmlNode_getFirstChild(element); child != nullptr; child = ixmlNode_getNextSibling(child)) {
        // CDATA counts as text, since a sender may wrap metadata in it instead of escaping it.
        // Text inside nested elements is left out: x, then an element holding y, then z gives
        // "xz".
        if (ixmlNode_getNodeType(child) == eTEXT_NODE || ixmlNode_getNodeType(child) == eCDATA_SECTION_NODE) {
            text += Text(ixmlNode_getNodeValue(child));
        }
    }
    return text;
}

/// The name of an element without its prefix.
std::string LocalName(IXML_Node* element) {
    const std::string name = Text(ixmlNode_getNodeName(element));
    const auto colon = name.find(':');
    // The prefix is the sender's own choice, so "u:Speed" and "Speed" must both come out as
    // "Speed".
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

/// The input arguments of an action, by name: the children of the document's action element.
nlohmann::ordered_json Arguments(IXML_Document* request, const std::string& action) {
    // "Action" goes in first and the ordered JSON keeps it there. A volume change becomes
    // {"Action":"SetVolume","InstanceID":"0","Channel":"Master","DesiredVolume":"30"}: argument
    // values stay strings, numbers included.
    nlohmann::ordered_json message{{"Action", action}};
    IXML_Node* element = request != nullptr ? ixmlNode_getFirstChild(&request->n) : nullptr;
    // Comments or whitespace may stand before the action element, so the first child is not taken
    // for granted. With no element at all, the message holds the action name alone.
    while (element != nullptr && ixmlNode_getNodeType(element) != eELEMENT_NODE) {
        element = ixmlNode_getNextSibling(element);
    }
    if (element == nullptr) return message;
    for (IXML_Node* child = ixmlNode_getFirstChild(element); child != nullptr; child = ixmlNode_getNextSibling(child)) {
        if (ixmlNode_getNodeType(child) != eELEMENT_NODE) continue;
        const std::string name = LocalName(child);
        // An argument that is itself called "Action" is dropped, or it would overwrite the name
        // that was checked. Of two arguments with the same name, the later one stays.
        if (name != "Action") message[name] = TextOf(child);
    }
    return message;
}

// Matches the end of the service id, so "urn:upnp-org:serviceId:AVTransport" gives the AVTransport
// type. Null means a service that this renderer does not have, and the caller must test for it.
const char* ServiceType(const std::string& serviceId) {
    if (serviceId.ends_with(":AVTransport")) return wire::AvTransportType;
    if (serviceId.ends_with(":RenderingControl")) return wire::RenderingControlType;
    if (serviceId.ends_with(":ConnectionManager")) return wire::ConnectionManagerType;
    return nullptr;
}

// Turns the request into a UPnP error answer. The temporary UpnpString is deleted here because the
// setter keeps a copy of its text.
void Fail(UpnpActionRequest* request, int code, const char* why) {
    UpnpActionRequest_set_ErrCode(request, code);
    UpnpString* text = UpnpString_new();
    UpnpString_set_String(text, why);
    UpnpActionRequest_set_ErrStr(request, text);
    UpnpString_delete(text);
}

/// The renderer, once for the process. Its fields are guarded by `_lock`, which is never held while libupnp or the
/// listener is called: libupnp calls back into it from its own threads while it holds locks of its own.
class Renderer {
public:
    static Renderer& Instance() {
        static Renderer renderer;
        return renderer;
    }

    // Atomic instead of guarded by the lock, so the app can swap it while a libupnp thread is
    // about to call it. While it is null, control actions fail and queries are still answered.
    std::atomic<DorvaneJsonCallbackReturnInt> listener = nullptr;

    // Gives 0 or an error code of libupnp; 0 also covers a renderer that waits for the stack to
    // come up.
    int Enable(const std::filesystem::path& description);
    // Gives 1 when nothing was registered, which also cancels a renderer that was still waiting.
    int Disable();
    /// After the stack started anew: the renderer that was wanted registers again on it.
    void Reregister();
    void SetStatus(const DorvaneRendererStatus& status);
    int OnEvent(Upnp_EventType type, const void* event);

private:
    int OnAction(UpnpActionRequest* request);
    int OnSubscription(const UpnpSubscriptionRequest* request);
    int Register(const std::filesystem::path& description);
    int Unregister();
    void Notify(UpnpDevice_Handle handle, const std::string& udn, const char* serviceId, const std::string& change);
    // A copy, so that answers and events are put together after the lock is released.
    wire::Track Snapshot() const {
        const std::scoped_lock guard(_lock);
        return _track;
    }

    mutable std::mutex _lock;
    std::filesystem::path _wanted;  ///< The description of the renderer that the app switched on; empty when off.
    // Whether the restart hook is in place; it is never taken back, even when the renderer is
    // switched off.
    bool _isHooked = false;
    // Changes together with the handle under one lock: while true, the handle belongs to a
    // registered device; otherwise it is -1.
    bool _isRegistered = false;
    UpnpDevice_Handle _handle = -1;
    std::string _udn;
    // Has two sources: the app supplies the status, and an accepted SetAVTransportURI supplies the
    // address and metadata.
    wire::Track _track;
};

// The C library calls a plain function, so this one finds the renderer through Instance and needs
// no cookie.
int OnUpnpEvent(Upnp_EventType type, const void* event, void* /*cookie*/) {
    return Guarded("renderer callback", static_cast<int>(UPNP_E_INTERNAL_ERROR),
                   [&] { return Renderer::Instance().OnEvent(type, event); });
}

// Takes the first UDN in document order, which is the root device's when embedded devices follow
// it. Empty if the file cannot be parsed or has no UDN; Register treats both as an invalid
// description.
std::string ReadUdn(const std::filesystem::path& description) {
    Document document;
    if (ixmlLoadDocumentEx(description.c_str(), &document.document) != IXML_SUCCESS) return "";
    IXML_NodeList* list = ixmlDocument_getElementsByTagName(document.document, "UDN");
    std::string udn = list != nullptr ? TextOf(ixmlNodeList_item(list, 0)) : "";
    if (list != nullptr) ixmlNodeList_free(list);
    return udn;
}

int Renderer::Enable(const std::filesystem::path& description) {
    Unregister();  // A new start replaces the announcement, under the name that the description now holds.
    {
        const std::scoped_lock guard(_lock);
        _wanted = description;
        // The exchange adds the hook on the first call only; one added on each Enable would
        // register the renderer several times after a restart. Capturing this is sound because the
        // instance lives as long as the process.
        if (!std::exchange(_isHooked, true)) UpnpStack::Instance().OnStarted([this] { Reregister(); });
    }
    const int result = Register(description);
    // A failure counts as one only while the stack runs. Without a stack the wanted description
    // stays set, and Reregister picks it up later.
    if (result != 0 && !UpnpStack::Instance().IsRunning()) {
        // The stack starts again as soon as it can, and the renderer with it.
        Log.Write(2, "renderer waits for a network to announce itself on");
        return 0;
    }
    return result;
}

void Renderer::Reregister() {
    std::filesystem::path description;
    {
        const std::scoped_lock guard(_lock);
        description = _wanted;
        // The handle died with the stack that gave it.
        _isRegistered = false;
        _handle = -1;
    }
    // Empty after Disable: the hook still fires, but nothing is to be announced.
    if (description.empty()) return;
    Log.Write(3, "renderer registers again on the new UPnP stack");
    // No caller waits for this result, so it is dropped. The lock is already released, since
    // Register takes it again and calls libupnp.
    Register(description);
}

int Renderer::Register(const std::filesystem::path& description) {
    // Comes first because the location built below needs the address and port of the running
    // stack.
    const int stack = UpnpStack::Instance().Start();
    if (stack != UPNP_E_SUCCESS) return stack;
    // Read here because later events must name the device by its UDN, and libupnp hands back only
    // a handle.
    const std::string udn = ReadUdn(description);
    if (udn.empty()) {
        Log.Write(1, "renderer description has no UDN: " + description.string());
        return UPNP_E_INVALID_DESC;
    }
    // The services' own descriptions lie beside the device's and are served from there, behind the front, whose
    // address the network is told of.
    int result = UpnpSetWebServerRootDir(description.parent_path().c_str());
    UpnpDevice_Handle handle = -1;
    const std::string location = "http://" + UpnpStack::Instance().Address() + ":" +
                                 std::to_string(UpnpStack::Instance().Port()) + "/" + description.filename().string();
    if (result == UPNP_E_SUCCESS) {
        result = UpnpRegisterRootDevice2(UPNPREG_URL_DESC, location.c_str(), 0, 0, OnUpnpEvent, nullptr, &handle);
    }
    if (result == UPNP_E_SUCCESS) {
        {
            // Stored before the advertisement goes out: a control point may subscribe the moment
            // it hears of the device, and OnSubscription does not accept anyone while the flag is
            // false.
            const std::scoped_lock guard(_lock);
            _isRegistered = true;
            _handle = handle;
            _udn = udn;
        }
        result = UpnpSendAdvertisement(handle, AdvertisementSeconds);
    }
    if (result != UPNP_E_SUCCESS) {
        Log.Write(1, "renderer failed to start: " + std::string(UpnpGetErrorMessage(result)));
        // Takes back a device that registered but could not be advertised. If registering itself
        // failed, the flag is still false and Unregister returns without doing anything.
        if (handle != -1) Unregister();
        return result;
    }
    Log.Write(3, "renderer " + udn + " at " + UpnpStack::Instance().Address() + ":" +
                     std::to_string(UpnpStack::Instance().Port()));
    return 0;
}

int Renderer::Disable() {
    {
        const std::scoped_lock guard(_lock);
        // Cleared even if nothing is registered, or a later restart of the stack would bring the
        // renderer back.
        _wanted.clear();
        if (!_isRegistered) return 1;
    }
    return Unregister();
}

int Renderer::Unregister() {
    UpnpDevice_Handle handle = -1;
    {
        const std::scoped_lock guard(_lock);
        // Flag and handle are taken in one locked step, so of two threads that arrive together
        // only one unregisters the device, and the other gets 1.
        if (!_isRegistered) return 1;
        _isRegistered = false;
        handle = std::exchange(_handle, -1);
        // Forgets address, metadata and status, so the next registration does not answer with the
        // old track.
        _track = {};
    }
    UpnpUnRegisterRootDevice(handle);  // Says goodbye on the network.
    return 0;
}

void Renderer::SetStatus(const DorvaneRendererStatus& status) {
    UpnpDevice_Handle handle = -1;
    std::string udn;
    bool transportChanged = false;
    bool volumeChanged = false;
    wire::Track track;
    {
        const std::scoped_lock guard(_lock);
        DorvaneRendererStatus& held = _track.status;
        // Durations are compared in whole seconds, as they appear on the wire: 61.2 and 61.9 are
        // equal, 61.9 and 62.0 are not. Position is left out, so plain playback sends no events;
        // control points ask for it with GetPositionInfo.
        transportChanged = held.transportState != status.transportState ||
                           held.transportStatus != status.transportStatus ||
                           static_cast<long long>(held.duration) != static_cast<long long>(status.duration);
        volumeChanged = held.volume != status.volume || held.muted != status.muted;
        // Kept even while unregistered, so a renderer that registers later starts from the current
        // state. Only the status is replaced; address and metadata stay.
        held = status;
        if (!_isRegistered) return;
        handle = _handle;
        udn = _udn;
        track = _track;
    }
    // The events go out from copies, after the lock is released. A step from volume 30 to 40 alone
    // sends one RenderingControl event and none for AVTransport.
    if (transportChanged) Notify(handle, udn, "urn:upnp-org:serviceId:AVTransport", wire::AvTransportLastChange(track));
    if (volumeChanged) {
        Notify(handle, udn, "urn:upnp-org:serviceId:RenderingControl", wire::RenderingControlLastChange(track));
    }
}

void Renderer::Notify(UpnpDevice_Handle handle, const std::string& udn, const char* serviceId,
                      const std::string& change) {
    // The property set is created by the first add; if it is still null, there is nothing to send.
    // It remains this method's to free after the call.
    IXML_Document* properties = nullptr;
    UpnpAddToPropertySet(&properties, "LastChange", change.c_str());
    if (properties == nullptr) return;
    UpnpNotifyExt(handle, udn.c_str(), serviceId, properties);
    ixmlDocument_free(properties);
}

int Renderer::OnEvent(Upnp_EventType type, const void* event) {
    switch (type) {
        // libupnp passes the event as const, yet expects the answer to be written into the same
        // action request, hence the cast.
        case UPNP_CONTROL_ACTION_REQUEST: return OnAction(static_cast<UpnpActionRequest*>(const_cast<void*>(event)));
        case UPNP_EVENT_SUBSCRIPTION_REQUEST: return OnSubscription(static_cast<const UpnpSubscriptionRequest*>(event));
        default: return 0;
    }
}

// Checks the action, turns its arguments into JSON, lets the listener act unless it is a query,
// then builds the response. Refusals also return 0: the error travels inside the request.
int Renderer::OnAction(UpnpActionRequest* request) {
    const std::string action = UpnpActionRequest_get_ActionName_cstr(request);
    const char* serviceType = ServiceType(UpnpActionRequest_get_ServiceID_cstr(request));
    if (serviceType == nullptr || !wire::IsAction(serviceType, action)) {
        Log.Write(2, "renderer refuses the unknown action " + action);
        Fail(request, InvalidAction, "Invalid Action");
        return 0;
    }
    nlohmann::ordered_json message = Arguments(UpnpActionRequest_get_ActionRequest(request), action);
    if (action == "SetAVTransportURI") {
        const std::string address = message.value("CurrentURI", "");
        // The library took the request from the front: the front says which host sent it.
        const std::string sender = UpnpFront::Instance().SenderOf(
            reinterpret_cast<const sockaddr*>(UpnpActionRequest_get_CtrlPtIPAddr(request)));
        // A sender that cannot be determined counts as another machine, which is the stricter
        // case.
        const bool isFromThisMachine = !sender.empty() && peer::IsThisMachine(sender);
        // An empty address passes, so a control point can clear the track; whether to accept that
        // is up to the listener.
        if (!address.empty() && !wire::IsCastable(address, isFromThisMachine)) {
            Log.Write(2, "renderer refuses the cast address " + address + " from " + sender);
            Fail(request, ResourceNotFound, "Resource not found");
            return 0;
        }
        // The player keeps what it fetches for anyone else off this machine, through every redirect and list.
        message["IsFromThisMachine"] = isFromThisMachine;
    }
    wire::Track track = Snapshot();
    if (!wire::IsQuery(action)) {
        // Bytes that are not valid UTF-8 become replacement characters; by default dump would
        // throw on them.
        const std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        const DorvaneJsonCallbackReturnInt handler = listener.load();
        // The text lives only until the handler returns. Anything but 0 means that the app
        // refused, and the control point gets error 501.
        if (handler == nullptr || handler(text.data(), static_cast<std::int32_t>(text.size())) != 0) {
            Fail(request, ActionFailed, "Action Failed");
            return 0;
        }
        // Stored only after the listener accepted, so a refused cast leaves the former address in
        // queries and events.
        if (action == "SetAVTransportURI") {
            const std::scoped_lock guard(_lock);
            _track.uri = message.value("CurrentURI", "");
            _track.metadata = message.value("CurrentURIMetaData", "");
            track = _track;
        }
    }
    // Starts with no arguments; the pairs from Answer follow in their order. For Play there are
    // none, and the bare response element is the whole answer.
    IXML_Document* response = UpnpMakeActionResponse(action.c_str(), serviceType, 0, nullptr);
    for (const auto& [name, value] : wire::Answer(action, track)) {
        UpnpAddToActionResponse(&response, action.c_str(), serviceType, name.c_str(), value.c_str());
    }
    UpnpActionRequest_set_ErrCode(request, UPNP_E_SUCCESS);
    UpnpActionRequest_set_ActionResult(request, response);  // The library frees it once it is sent.
    return 0;
}

// Accepts a subscriber together with its first event, which carries the full current state, so it
// need not wait for the next change.
int Renderer::OnSubscription(const UpnpSubscriptionRequest* request) {
    const std::string serviceId = UpnpSubscriptionRequest_get_ServiceId_cstr(request);
    const wire::Track track = Snapshot();
    UpnpDevice_Handle handle = -1;
    {
        const std::scoped_lock guard(_lock);
        if (!_isRegistered) return 0;
        handle = _handle;
    }
    IXML_Document* properties = nullptr;
    if (serviceId.ends_with(":AVTransport")) {
        UpnpAddToPropertySet(&properties, "LastChange", wire::AvTransportLastChange(track).c_str());
    } else if (serviceId.ends_with(":RenderingControl")) {
        UpnpAddToPropertySet(&properties, "LastChange", wire::RenderingControlLastChange(track).c_str());
    } else {
        // Any other service gets the ConnectionManager's variables, which stay constant here and
        // are therefore sent on subscribing only.
        UpnpAddToPropertySet(&properties, "SourceProtocolInfo", "");
        UpnpAddToPropertySet(&properties, "SinkProtocolInfo", wire::SinkProtocolInfo);
        UpnpAddToPropertySet(&properties, "CurrentConnectionIDs", "0");
    }
    UpnpAcceptSubscriptionExt(handle, UpnpSubscriptionRequest_get_UDN_cstr(request), serviceId.c_str(), properties,
                              UpnpSubscriptionRequest_get_SID_cstr(request));
    if (properties != nullptr) ixmlDocument_free(properties);
    return 0;
}

}  // namespace

}  // namespace platform::dlna

using platform::dlna::Guarded;
using platform::dlna::Renderer;

extern "C" {

// Null is allowed and takes the listener away; control actions then fail until another is set.
std::int32_t set_output_handler(DorvaneJsonCallbackReturnInt listener) {
    Renderer::Instance().listener = listener;
    return 0;
}

std::int32_t EnableMediaRenderer(const char* descriptionFile) {
    // Tested before the call below, because a path cannot be built from a null pointer.
    if (descriptionFile == nullptr) return UPNP_E_INVALID_PARAM;
    return Guarded("EnableMediaRenderer", static_cast<std::int32_t>(UPNP_E_INTERNAL_ERROR),
                   [&] { return Renderer::Instance().Enable(descriptionFile); });
}

std::int32_t DisableMediaRenderer() {
    return Guarded("DisableMediaRenderer", static_cast<std::int32_t>(UPNP_E_INTERNAL_ERROR),
                   [] { return Renderer::Instance().Disable(); });
}

void set_renderer_status(const DorvaneRendererStatus* status) {
    if (status == nullptr) return;
    // Guarded needs a result to pass on, so the lambda returns a 0 that nobody reads.
    Guarded("set_renderer_status", 0, [&] {
        Renderer::Instance().SetStatus(*status);
        return 0;
    });
}
}
