#include "extensions/network/WsThreadHelper.h"

#include "extensions/network/WebSocket.h"
#include "tessera/director/Director.h"
#include "tessera/scheduler/Scheduler.h"

namespace tessera::extension {

WsThreadHelper::WsThreadHelper() {
    _scheduler = tessera::Director::getInstance()->getScheduler();
    _scheduler->scheduleUpdateForTarget(this, 0, false);
    _scheduled = true;
}

WsThreadHelper::~WsThreadHelper() {
    stopDelivery();
    waitForWorker();
}

void WsThreadHelper::startWorker(WebSocket* socket) {
    _socket = socket;
    _thread = std::thread([this] { workerBody(); });
}

void WsThreadHelper::workerBody() {
    _socket->onSubThreadStarted();
    while (!_quit) {
        if (_socket->onSubThreadLoop()) break;
    }
    _socket->onSubThreadEnded();
}

void WsThreadHelper::postToMainThread(std::unique_ptr<WsMessage> message) {
    std::lock_guard<std::mutex> lock(_uiMutex);
    _uiQueue.push_back(std::move(message));
}

void WsThreadHelper::postToWorker(std::unique_ptr<WsMessage> message) {
    std::lock_guard<std::mutex> lock(_workerMutex);
    _workerQueue.push_back(std::move(message));
}

std::unique_ptr<WsMessage> WsThreadHelper::takeForWorker() {
    std::lock_guard<std::mutex> lock(_workerMutex);
    if (_workerQueue.empty()) return nullptr;
    std::unique_ptr<WsMessage> message = std::move(_workerQueue.front());
    _workerQueue.pop_front();
    return message;
}

bool WsThreadHelper::hasWorkForWorker() {
    std::lock_guard<std::mutex> lock(_workerMutex);
    return !_workerQueue.empty();
}

void WsThreadHelper::waitForWorker() {
    if (_thread.joinable()) _thread.join();
}

void WsThreadHelper::stopDelivery() {
    if (!_scheduled) return;
    _scheduled = false;
    _scheduler->unscheduleUpdateForTarget(this);
}

void WsThreadHelper::update(float) {
    if (!_scheduled) return;
    std::unique_ptr<WsMessage> message;
    {
        std::lock_guard<std::mutex> lock(_uiMutex);
        if (_uiQueue.empty()) return;
        message = std::move(_uiQueue.front());
        _uiQueue.pop_front();
    }
    // The socket may be destroyed in here; nothing of it is touched afterwards.
    _socket->onUIThreadReceiveMessage(message.get());
}

}  // namespace tessera::extension
