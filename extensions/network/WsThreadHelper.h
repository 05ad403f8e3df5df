#pragma once
// The per-frame main-thread delivery of one WebSocket: each frame it hands at most one message
// that the socket's worker queued (in the WsConnection they share) to the socket.
#include <memory>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Scheduler;
}

namespace tessera::extension {

class WebSocket;
class WsConnection;

class WsThreadHelper : public tessera::Object {
public:
    // Schedules its per-frame delivery on the director's scheduler (which holds a reference while
    // it stays scheduled).
    WsThreadHelper();
    ~WsThreadHelper() override;

    // Delivers what `connection`'s worker queues to `socket`.
    void startDelivery(WebSocket* socket, std::shared_ptr<WsConnection> connection);
    // Stops the delivery (no further message reaches the socket).
    void stopDelivery();

    // Main thread, every frame: hands at most one message to the socket. The queue's lock is not
    // held meanwhile, because the delegate may send, close or destroy the socket.
    void update(float seconds) override;

private:
    WebSocket* _socket = nullptr;
    std::shared_ptr<WsConnection> _connection;
    bool _scheduled = false;
    tessera::Retained<tessera::Scheduler> _scheduler;
};

}  // namespace tessera::extension
