/*
 * Passes a worker's messages to its socket from the main loop: the constructor schedules update(),
 * startDelivery() sets the socket and connection it works on, and stopDelivery() ends it.
 */
#include "extensions/network/WsThreadHelper.h"

#include "extensions/network/WebSocket.h"
#include "extensions/network/WsConnection.h"
#include "tessera/director/Director.h"
#include "tessera/scheduler/Scheduler.h"

namespace tessera::extension {

WsThreadHelper::WsThreadHelper() {
    _scheduler = tessera::Director::getInstance()->getScheduler();
    _scheduler->scheduleUpdateForTarget(this, 0, false);
    _scheduled = true;
}

WsThreadHelper::~WsThreadHelper() { stopDelivery(); }

void WsThreadHelper::startDelivery(WebSocket* socket, std::shared_ptr<WsConnection> connection) {
    _socket = socket;
    _connection = std::move(connection);
}

void WsThreadHelper::stopDelivery() {
    // The flag lets the destructor call this again after an explicit stop.
    if (!_scheduled) return;
    _scheduled = false;
    _scheduler->unscheduleUpdateForTarget(this);
}

void WsThreadHelper::update(float) {
    // Until startDelivery() sets a connection, the frames pass without delivering.
    if (!_scheduled || !_connection) return;
    std::unique_ptr<WsMessage> message = _connection->takeForMain();
    if (!message) return;
    // The socket may be destroyed in here; nothing of it is touched afterwards.
    _socket->onUIThreadReceiveMessage(message.get());
}

}  // namespace tessera::extension
