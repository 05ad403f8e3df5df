#pragma once
// The typed events the engine sends to the installed script engine, and their records. An event
// and its record live on the sender's stack for the duration of dispatchEvent.
#include <cstddef>

namespace tessera {

class Object;
class Node;
class Touch;
class Set;
struct Acceleration;

enum ScriptEventKind {
    NodeLifecycleEvent = 0,      // ScriptEventBasicData: the node; value -> int action
                                 // (0 enter, 1 exit, 2 enter transition finished,
                                 //  3 exit transition started, 4 cleanup)
    MenuItemActivatedEvent = 1,  // ScriptEventBasicData: the menu item; value null
    ScheduleTickEvent = 4,       // ScriptEventScheduleData
    SingleTouchEvent = 5,        // ScriptEventTouchData
    MultiTouchEvent = 6,         // ScriptEventTouchesData
    KeyPressEvent = 7,           // ScriptEventKeypadData (1 back, 2 menu)
    AccelerationEvent = 8,       // ScriptEventBasicData: the layer; value -> Acceleration
    ControlActionEvent = 9,      // ScriptEventBasicData: the control; value -> int event mask
    EditBoxActionEvent = 10,     // ScriptEventCommonData
};

struct ScriptEventBasicData {
    Object* nativeObject;
    void* value;
};

struct ScriptEventScheduleData {
    int handler;
    float elapsed;  // seconds
    Node* node;     // always null
};

// Touch actions: 0 began, 1 moved, 2 ended, 3 cancelled.
struct ScriptEventTouchData {
    int action;
    Object* nativeObject;  // the layer
    Touch* touch;
};

struct ScriptEventTouchesData {
    int action;
    Object* nativeObject;  // the layer
    Set* touches;          // Set of Touch
};

struct ScriptEventKeypadData {
    int action;            // 1 back, 2 menu
    Object* nativeObject;  // the layer
};

struct ScriptEventCommonData {
    static constexpr std::size_t kNameLength = 64;

    int handler;
    char eventName[kNameLength];  // "began", "ended", "return" or "changed"; zero-terminated
    Object* eventSource;          // the edit box
    char eventSourceClassName[kNameLength];
};

struct ScriptEvent {
    ScriptEvent(int eventKind, void* eventData) : kind(eventKind), data(eventData) {}

    int kind;    // a ScriptEventKind
    void* data;  // the kind's record
};

}  // namespace tessera
