#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/net/replica/ReliableUdp.h"
#include "platform/net/replica/Wire.h"

namespace platform::net {

class NetworkIdentity;

/// One peer as a server or a client sees it. It is made by the side that owns it, lives until the transport reports
/// the peer gone, and is only ever handed out by reference inside a frame. Main thread only.
class NetworkConnection {
public:
    NetworkConnection(ReliableUdp& transport, int id, std::string address)
        : _transport(&transport), _id(id), _address(std::move(address)) {}

    int connectionId() const { return _id; }
    const std::string& address() const { return _address; }

    /// Set by the authenticator's accept; until then only the messages that need no authentication are read.
    bool isAuthenticated = false;
    /// Server side: the connection's player object, once one was added.
    Ref<NetworkIdentity> identity;
    /// Whatever the authenticator wishes to keep for this peer.
    std::any authenticationData;

    /// Queues a message; nothing is sent on a connection that is going.
    template <NetMessage T>
    void Send(const T& message, Channel channel = Channel::Reliable) {
        SendBytes(Pack(message), channel);
    }
    void SendBytes(const Bytes& packet, Channel channel = Channel::Reliable) {
        if (!_going) _transport->Send(_id, channel, packet);
    }
    /// Ends it once what was queued has gone.
    void Disconnect() {
        _going = true;
        _transport->Disconnect(_id);
    }
    bool IsGoing() const { return _going; }

private:
    ReliableUdp* _transport;
    int _id;
    std::string _address;
    bool _going = false;
};

}  // namespace platform::net
