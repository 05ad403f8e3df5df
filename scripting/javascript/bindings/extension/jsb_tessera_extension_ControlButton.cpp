// "ControlButton": a title over a nine-slice background with per-state values.
#include "extensions/GUI/control/ControlButton.h"
#include "extensions/GUI/control/Scale9Sprite.h"
#include "scripting/javascript/bindings/extension/jsb_extension_conv.h"
#include "scripting/javascript/bindings/jsb_frame.h"
#include "tessera/base/String.h"
#include "tessera/input/Touch.h"
#include "tessera/sprites/SpriteFrame.h"

namespace {
namespace JSB_FILE {

using Self = tessera::extension::ControlButton;
using tessera::Node;
using tessera::Touch;
using tessera::extension::Scale9Sprite;
using State = tessera::extension::Control::State;
using jsb::pick;
using jsb::StateTable;
using jsb::TableKind;
// Joined to a row's own name by literal concatenation: with "getCurrentTitle" it gives
// "js_tessera_extension_ControlButton_getCurrentTitle".
#define JSB_PREFIX "js_tessera_extension_ControlButton_"

// The handlers do not read the event; its argument is counted, not converted.
constexpr auto kTouchBegan = [](Self* b, Touch* t, jsb::Unread) { return b->ccTouchBegan(t, nullptr); };
// Unlike kTouchBegan, which passes on the handler's answer, this and the next two return nothing.
constexpr auto kTouchMoved = [](Self* b, Touch* t, jsb::Unread) { b->ccTouchMoved(t, nullptr); };
// The Unread parameter stays in the signature so that the script call still counts two arguments;
// the handler gets a null event.
constexpr auto kTouchEnded = [](Self* b, Touch* t, jsb::Unread) { b->ccTouchEnded(t, nullptr); };
// Has the same shape as the ended handler, so a cancelled touch also needs the touch and an event
// argument from script.
constexpr auto kTouchCancelled = [](Self* b, Touch* t, jsb::Unread) { b->ccTouchCancelled(t, nullptr); };

// Titles are engine strings without a script class: they travel as script strings (null for none).
constexpr auto kSetTitleForState = [](Self* b, jsb::TitleText title, State state) {
    // The wrapper's title member is the engine string that was made from the script's argument;
    // the state picks which entry it is stored under.
    b->setTitleForState(title.title, state);
};
// A null title becomes an empty string before getString could be called on it. A missing title and
// an empty one therefore look the same to the script.
std::string titleText(tessera::String* title) { return title ? title->getString() : std::string(); }
// Goes through titleText because the engine may have no title for the asked state.
constexpr auto kGetTitleForState = [](Self* b, State state) { return titleText(b->getTitleForState(state)); };
// Takes no state: the button itself decides which title is current, and a missing one is handled
// as in kGetTitleForState.
constexpr auto kGetCurrentTitle = [](Self* b) { return titleText(b->getCurrentTitle()); };

// The per-state tables, keyed by state, each holding values of its own kind.
template <TableKind K, void (Self::*Set)(tessera::Dictionary*)>
constexpr auto kSetTable = [](Self* b, StateTable<K> table) { (b->*Set)(table.table); };
// The getter is a template argument, so each row gets its own captureless lambda. The kind K
// travels with the returned dictionary and says how its values convert; a table's setter and
// getter must name the same kind, or values stored as one kind would be read as another.
template <TableKind K, tessera::Dictionary* (Self::*Get)() const>
constexpr auto kGetTable = [](Self* b) { return StateTable<K>{(b->*Get)()}; };

// The name serves as both the script name and the tail of the report name: JSB_TOUCH(ccTouchMoved,
// kTouchMoved) binds "ccTouchMoved" to kTouchMoved.
#define JSB_TOUCH(name, arm) JSB_FN(#name, jsb::Method, JSB_PREFIX #name, arm)
// The parentheses around the template arguments are needed: without them the preprocessor would
// split at the comma between the kind and the member pointer and pass two macro arguments.
#define JSB_SET_TABLE(name, kind) \
    JSB_FN(#name, jsb::Method, JSB_PREFIX #name, (kSetTable<TableKind::kind, &Self::name>))
// The name must match a const member of Self exactly, since it is used as text for the script and
// as &Self::name for the call. JSB_GET_TABLE(getTitleDispatchTable, titles) reads the table as
// titles.
#define JSB_GET_TABLE(name, kind) \
    JSB_FN(#name, jsb::Method, JSB_PREFIX #name, (kGetTable<TableKind::kind, &Self::name>))

// Several names here, such as setEnabled, setSelected and needsLayout, are in Control's table too.
// The entries on this prototype are found first, so a button answers with its own row. Titles,
// touches and tables use the adapters above because their arguments or results need special
// conversion.
const JSFunctionSpec kMethods[] = {
    JSB_SET_TABLE(setTitleColorDispatchTable, colours),
    JSB_METHOD(isPushed),
    JSB_METHOD(setSelected),
    JSB_METHOD(setTitleLabelForState),
    JSB_TOUCH(ccTouchBegan, kTouchBegan),
    JSB_METHOD(setAdjustBackgroundImage),
    JSB_TOUCH(ccTouchEnded, kTouchEnded),
    JSB_METHOD(setHighlighted),
    JSB_METHOD(setZoomOnTouchDown),
    JSB_SET_TABLE(setBackgroundSpriteDispatchTable, backgrounds),
    JSB_FN("setTitleForState", jsb::Method, JSB_PREFIX "setTitleForState", kSetTitleForState),
    JSB_GET_TABLE(getTitleDispatchTable, titles),
    JSB_METHOD(setLabelAnchorPoint),
    JSB_METHOD(getPreferredSize),
    JSB_METHOD(getLabelAnchorPoint),
    JSB_METHOD(initWithBackgroundSprite),
    JSB_METHOD(getTitleTTFSizeForState),
    JSB_SET_TABLE(setTitleDispatchTable, titles),
    JSB_METHOD(setOpacity),
    JSB_METHOD(init),
    JSB_METHOD(setTitleTTFForState),
    JSB_METHOD(setTitleTTFSizeForState),
    JSB_METHOD(setTitleLabel),
    JSB_TOUCH(ccTouchMoved, kTouchMoved),
    JSB_METHOD(getOpacity),
    JSB_METHOD(getCurrentTitleColor),
    JSB_GET_TABLE(getTitleColorDispatchTable, colours),
    JSB_METHOD(setEnabled),
    JSB_METHOD(setBackgroundSprite),
    JSB_METHOD(getBackgroundSpriteForState),
    JSB_METHOD(getColor),
    JSB_METHOD(setMargins),
    JSB_METHOD(needsLayout),
    JSB_METHOD(initWithTitleAndFontNameAndFontSize),
    JSB_FN("getCurrentTitle", jsb::Method, JSB_PREFIX "getCurrentTitle", kGetCurrentTitle),
    JSB_METHOD(getHorizontalOrigin),
    JSB_METHOD(getTitleTTFForState),
    JSB_METHOD(getBackgroundSprite),
    JSB_METHOD(getTitleColorForState),
    JSB_METHOD(setTitleColorForState),
    JSB_METHOD(doesAdjustBackgroundImage),
    JSB_METHOD(setBackgroundSpriteFrameForState),
    JSB_METHOD(setBackgroundSpriteForState),
    JSB_METHOD(setColor),
    JSB_GET_TABLE(getTitleLabelDispatchTable, labels),
    JSB_METHOD(initWithLabelAndBackgroundSprite),
    JSB_METHOD(setPreferredSize),
    JSB_SET_TABLE(setTitleLabelDispatchTable, labels),
    JSB_METHOD(getTitleLabel),
    JSB_TOUCH(ccTouchCancelled, kTouchCancelled),
    JSB_METHOD(getVerticalMargin),
    JSB_GET_TABLE(getBackgroundSpriteDispatchTable, backgrounds),
    JSB_METHOD(getTitleLabelForState),
    JSB_METHOD(setTitleBMFontForState),
    JSB_METHOD(getTitleBMFontForState),
    JSB_METHOD(getZoomOnTouchDown),
    JSB_FN("getTitleForState", jsb::Method, JSB_PREFIX "getTitleForState", kGetTitleForState),
    JSB_CTOR(Self),
    JS_FS_END,
};

#undef JSB_TOUCH
#undef JSB_SET_TABLE
#undef JSB_GET_TABLE

// Each pick names one overload, because &Self::create alone is ambiguous. The four forms take 0,
// 1, 2 and 3 arguments, so the count is enough to tell them apart: create(label, background) can
// only be the two-argument form.
const JSFunctionSpec kStatics[] = {
    JSB_FN("create", jsb::Static, JSB_PREFIX "create", pick<Self*()>(&Self::create),
           pick<Self*(Scale9Sprite*)>(&Self::create), pick<Self*(Node*, Scale9Sprite*)>(&Self::create),
           pick<Self*(const std::string&, const std::string&, float)>(&Self::create)),
    JS_FS_END,
};

#undef JSB_PREFIX

}  // namespace JSB_FILE
}  // namespace

// Control stands ahead of ControlButton in the class list, so its prototype is there to be
// extended. EditBox in turn extends this class.
JSB_CLASS(tessera::extension::ControlButton, ControlButton,
          {
              .name = "ControlButton",
              .parent = jsb::type<tessera::extension::Control>,
              .constructor = jsb::strict<Self>,
              .methods = kMethods,
              .statics = kStatics,
          });
