#pragma once
// The two message queues between a WebSocket's worker thread and the main thread, the worker
// thread itself, and the per-frame main-thread delivery (one message per frame).
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {
class Scheduler;
}

namespace tessera::extension {

class WebSocket;

// One message between the threads; `payload` is used by the send and message kinds.
struct WsMessage {
    enum Kind { SEND_TEXT = 0, SEND_BINARY = 1, OPEN = 2, MESSAGE = 3, ERROR = 4, CLOSE = 5 };
    int kind = OPEN;
    // The bytes; a received or queued text carries one NUL after its `length` bytes.
    std::vector<char> bytes;
    size_t length = 0;
    bool isBinary = false;
};

class WsThreadHelper : public tessera::Object {
public:
    // Schedules its per-frame delivery on the director's scheduler (which holds a reference while
    // it stays scheduled).
    WsThreadHelper();
    ~WsThreadHelper() override;

    // Starts the worker (joined, never detached) serving `socket`.
    void startWorker(WebSocket* socket);
    void postToMainThread(std::unique_ptr<WsMessage> message);
    void postToWorker(std::unique_ptr<WsMessage> message);
    // Worker: takes the next outgoing message, or null.
    std::unique_ptr<WsMessage> takeForWorker();
    bool hasWorkForWorker();
    void requestQuit() { _quit = true; }
    bool quitRequested() const { return _quit; }
    void waitForWorker();
    // Stops the delivery (no further message reaches the socket).
    void stopDelivery();

    // Main thread, every frame: hands at most one message to the socket. The queue's lock is not
    // held meanwhile, because the delegate may send, close or destroy the socket.
    void update(float seconds) override;

private:
    void workerBody();

    std::deque<std::unique_ptr<WsMessage>> _uiQueue;
    std::deque<std::unique_ptr<WsMessage>> _workerQueue;
    std::mutex _uiMutex;
    std::mutex _workerMutex;
    std::thread _thread;
    WebSocket* _socket = nullptr;
    bool _quit = false;  // worker thread only
    bool _scheduled = false;
    tessera::Retained<tessera::Scheduler> _scheduler;
};

}  // namespace tessera::extension
