#pragma once
// The events the engine sends to the installed script engine: one typed record per kind, held in
// a variant, so a receiver reads each event only as the record it is. An event lives on the
// sender's stack for the duration of dispatchEvent.
#include <cstddef>
#include <variant>

#include "tessera/input/TouchPhase.h"

namespace tessera {

class Object;
class Node;
class Touch;
class Set;
struct Acceleration;

enum ScriptEventKind {
    NodeLifecycleEvent = 0,
    MenuItemActivatedEvent = 1,
    ScheduleTickEvent = 4,
    SingleTouchEvent = 5,
    MultiTouchEvent = 6,
    KeyPressEvent = 7,
    AccelerationEvent = 8,
    ControlActionEvent = 9,
    EditBoxActionEvent = 10,
};

// A node's life cycle: 0 enter, 1 exit, 2 enter transition finished, 3 exit transition started,
// 4 cleanup.
struct ScriptEventNodeData {
    static constexpr ScriptEventKind kind = NodeLifecycleEvent;
    Node* node;
    int action;
};

struct ScriptEventMenuItemData {
    static constexpr ScriptEventKind kind = MenuItemActivatedEvent;
    Object* item;
};

struct ScriptEventScheduleData {
    static constexpr ScriptEventKind kind = ScheduleTickEvent;
    int handler;
    float elapsed;  // seconds
    Node* node;     // always null
};

struct ScriptEventTouchData {
    static constexpr ScriptEventKind kind = SingleTouchEvent;
    TouchPhase action;
    Object* nativeObject;  // the layer
    Touch* touch;
};

struct ScriptEventTouchesData {
    static constexpr ScriptEventKind kind = MultiTouchEvent;
    TouchPhase action;
    Object* nativeObject;  // the layer
    Set* touches;          // Set of Touch
};

struct ScriptEventKeypadData {
    static constexpr ScriptEventKind kind = KeyPressEvent;
    int action;            // 1 back, 2 menu
    Object* nativeObject;  // the layer
};

struct ScriptEventAccelerationData {
    static constexpr ScriptEventKind kind = AccelerationEvent;
    Object* nativeObject;  // the layer
    const Acceleration* acceleration;
};

struct ScriptEventControlData {
    static constexpr ScriptEventKind kind = ControlActionEvent;
    Object* control;
    int events;  // the event mask
};

struct ScriptEventCommonData {
    static constexpr ScriptEventKind kind = EditBoxActionEvent;
    static constexpr std::size_t kNameLength = 64;

    int handler;
    char eventName[kNameLength];  // "began", "ended", "return" or "changed"; zero-terminated
    Object* eventSource;          // the edit box
    char eventSourceClassName[kNameLength];
};

using ScriptEventData =
    std::variant<ScriptEventNodeData, ScriptEventMenuItemData, ScriptEventScheduleData,
                 ScriptEventTouchData, ScriptEventTouchesData, ScriptEventKeypadData,
                 ScriptEventAccelerationData, ScriptEventControlData, ScriptEventCommonData>;

struct ScriptEvent {
    template <class Record>
    explicit ScriptEvent(const Record& record) : data(record) {}

    ScriptEventKind kind() const {
        return std::visit([](const auto& record) { return record.kind; }, data);
    }
    // The record of kind Record, or null when the event is of another kind.
    template <class Record>
    const Record* as() const {
        return std::get_if<Record>(&data);
    }

    ScriptEventData data;
};

}  // namespace tessera
